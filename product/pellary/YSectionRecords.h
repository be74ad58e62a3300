#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "dsp/filters/YFilterSectionDesign.h"
#include "dsp/kernels/StateVariableSteps.h"

// A section's state-variable form prepared for the block kernel, and the coefficients it was made
// from: the form is made again when the section's coefficients differ by a bit, so whatever writes
// a design (a design step, a dynamic block, a copy) leaves no stale form behind. All zeros is "not
// made yet".
struct YPreparedSection {
  YStateVariableSteps steps;
  double design[5] = {};
};

// A cascade's section records. Every record built stays constructed (zeroed when new) until the
// records are destroyed, so a redesign within them allocates nothing. A block reserved in one step
// holds exactly the records asked for: a band filter reserves the most sections any band type could
// need, and a power-of-two block would leave up to half of that unused in every cascade. Growth by
// one record at a time doubles the block. A band's sections run one at a time, so the records hold
// the designs alone, which copy and move as bytes.
class YSectionRecords {
 public:
  static_assert(std::is_trivially_copyable_v<YFilterSectionDesign>);
  static_assert(std::is_trivially_copyable_v<YPreparedSection>);
  // The kernel loads the form's lanes aligned; plain allocation aligns them.
  static_assert(alignof(YPreparedSection) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  YSectionRecords() = default;
  YSectionRecords(const YSectionRecords& other) { CopyFrom(other); }
  // Into the block held when the source's records fit it: a design copies cascades in a block.
  YSectionRecords& operator=(const YSectionRecords& other) {
    if (this == &other) return *this;
    count = 0;
    if (other.count > capacity) Release();
    CopyFrom(other);
    return *this;
  }
  ~YSectionRecords() { Release(); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  YFilterSectionDesign* GetItems() { return items; }
  const YFilterSectionDesign* GetItems() const { return items; }
  // The prepared forms of the records, one per record built.
  YPreparedSection* GetPrepared() { return prepared; }

  // At least n records built; a block that must grow takes exactly n.
  void GrowExactly(std::int32_t n) { Build(n, n); }
  // At least n records built; a block that must grow takes the smallest power of two not below n.
  void Grow(std::int32_t n) {
    if (n > count) Build(n, static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(n))));
  }

 private:
  void Build(std::int32_t n, std::int32_t room) {
    if (n <= count) return;
    if (n > capacity) Move(std::max(room, n));
    for (; count < n; ++count) {
      new (items + count) YFilterSectionDesign();
      new (prepared + count) YPreparedSection();
    }
  }
  void Move(std::int32_t m) {
    auto* block = static_cast<YFilterSectionDesign*>(
        ::operator new(sizeof(YFilterSectionDesign) * static_cast<std::size_t>(m)));
    YPreparedSection* forms = nullptr;
    try {
      forms = static_cast<YPreparedSection*>(::operator new(sizeof(YPreparedSection) * static_cast<std::size_t>(m)));
    } catch (...) {
      ::operator delete(block);
      throw;
    }
    if (count > 0) {
      std::memcpy(static_cast<void*>(block), static_cast<const void*>(items), sizeof(YFilterSectionDesign) * count);
      std::memcpy(static_cast<void*>(forms), static_cast<const void*>(prepared), sizeof(YPreparedSection) * count);
    }
    ReleaseBlocks();
    items = block;
    prepared = forms;
    capacity = m;
  }
  void CopyFrom(const YSectionRecords& other) {
    if (other.count > capacity) Move(other.count);
    if (other.count > 0) {
      std::memcpy(static_cast<void*>(items), static_cast<const void*>(other.items),
                  sizeof(YFilterSectionDesign) * other.count);
      std::memcpy(static_cast<void*>(prepared), static_cast<const void*>(other.prepared),
                  sizeof(YPreparedSection) * other.count);
    }
    count = other.count;
  }
  void Release() {
    ReleaseBlocks();
    items = nullptr;
    prepared = nullptr;
    count = 0;
    capacity = 0;
  }
  void ReleaseBlocks() {
    ::operator delete(items);
    ::operator delete(prepared);
  }

  YFilterSectionDesign* items = nullptr;
  YPreparedSection* prepared = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
};
