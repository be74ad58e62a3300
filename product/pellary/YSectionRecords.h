#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "dsp/filters/YFilterSectionDesign.h"
#include "dsp/filters/YPreparedSection.h"

// A cascade's section records. Every record built stays constructed (zeroed when new) until the
// records are destroyed, so a redesign within them allocates nothing. A block reserved in one step
// holds exactly the records asked for: a band filter reserves the most sections any band type could
// need, and a power-of-two block would leave up to half of that unused in every cascade. Growth by
// one record at a time doubles the block. A band's sections run one at a time, so the records hold
// the designs alone, which copy and move as bytes.
//
// The prepared forms are kept apart, for the first GetFormCount() records: a reservation makes
// records without forms (a band filter keeps forms for its own band type only, KeepForms), growth by
// a design brings forms for every record of the new block, and nothing else makes any. A record
// beyond the forms runs through the kernel that prepares on every call, with the same output.
class YSectionRecords {
 public:
  static_assert(std::is_trivially_copyable_v<YFilterSectionDesign>);
  static_assert(std::is_trivially_copyable_v<YPreparedSection>);
  // The kernel loads the form's lanes aligned; plain allocation aligns them.
  static_assert(alignof(YPreparedSection) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  YSectionRecords() = default;
  YSectionRecords(const YSectionRecords& other) { CopyFrom(other, true); }
  // Into the blocks held when the source's records fit them: a design copies cascades in a block.
  // Forms are copied as far as both have them; only a copy that must allocate records makes forms.
  YSectionRecords& operator=(const YSectionRecords& other) {
    if (this == &other) return *this;
    count = 0;
    const bool grows = other.count > capacity;
    if (grows) Release();
    CopyFrom(other, grows);
    return *this;
  }
  ~YSectionRecords() { Release(); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  YFilterSectionDesign* GetItems() { return items; }
  const YFilterSectionDesign* GetItems() const { return items; }
  // The prepared forms of the first GetFormCount() records.
  YPreparedSection* GetPrepared() { return prepared; }
  std::int32_t GetFormCount() const { return formCount; }

  // At least n records built; a block that must grow takes exactly n, and no forms.
  void GrowExactly(std::int32_t n) { Build(n, n, false); }
  // At least n records built; a block that must grow takes the smallest power of two not below n,
  // with forms for all of it.
  void Grow(std::int32_t n) {
    if (n > count) Build(n, static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(n))), true);
  }
  // Forms for at least the first n records, those made keeping theirs; new ones are "not made yet".
  void KeepForms(std::int32_t n) {
    if (n <= formCount) return;
    // Counted unsigned: formCount is never negative, which the compiler cannot see through ints.
    const std::size_t kept = static_cast<std::uint32_t>(formCount);
    const std::size_t wanted = static_cast<std::uint32_t>(n);
    auto* forms = static_cast<YPreparedSection*>(::operator new(sizeof(YPreparedSection) * wanted));
    // kept > 0 means prepared holds them; saying so keeps g++ from inventing a copy out of null.
    if (kept > 0 && prepared != nullptr) std::uninitialized_copy_n(prepared, kept, forms);
    for (std::size_t i = kept; i < wanted; ++i) new (forms + i) YPreparedSection();
    ::operator delete(prepared);
    prepared = forms;
    formCount = n;
  }

 private:
  void Build(std::int32_t n, std::int32_t room, bool withForms) {
    if (n <= count) return;
    if (n > capacity) {
      Move(std::max(room, n));
      if (withForms) KeepForms(capacity);
    }
    for (; count < n; ++count) new (items + count) YFilterSectionDesign();
  }
  void Move(std::int32_t m) {
    auto* block = static_cast<YFilterSectionDesign*>(
        ::operator new(sizeof(YFilterSectionDesign) * static_cast<std::size_t>(m)));
    if (count > 0) {
      std::memcpy(static_cast<void*>(block), static_cast<const void*>(items), sizeof(YFilterSectionDesign) * count);
    }
    ::operator delete(items);
    items = block;
    capacity = m;
  }
  void CopyFrom(const YSectionRecords& other, bool withForms) {
    if (other.count > capacity) Move(other.count);
    if (withForms) KeepForms(other.formCount);
    if (other.count > 0) {
      std::memcpy(static_cast<void*>(items), static_cast<const void*>(other.items),
                  sizeof(YFilterSectionDesign) * other.count);
    }
    const std::int32_t forms = std::min({formCount, other.formCount, other.count});
    if (forms > 0) {
      std::memcpy(static_cast<void*>(prepared), static_cast<const void*>(other.prepared),
                  sizeof(YPreparedSection) * forms);
    }
    count = other.count;
  }
  void Release() {
    ::operator delete(items);
    ::operator delete(prepared);
    items = nullptr;
    prepared = nullptr;
    count = 0;
    capacity = 0;
    formCount = 0;
  }

  YFilterSectionDesign* items = nullptr;
  YPreparedSection* prepared = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t formCount = 0;
};
