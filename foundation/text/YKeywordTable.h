#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/text/YString.h"

// The bucket hash of keyword tables over the first prefixLength units: 'A'..'Z' lowered, the low
// byte read as a signed value v, h = 1 then h ^= v * (i + 5). An empty text hashes to 1.
std::uint32_t KeywordHash(const YString& text, std::int32_t prefixLength);

// The table work that does not depend on the number of keywords.
namespace KeywordTableDetail {
// Chooses the prefix length and places every keyword in one slot, overflow chained behind its
// home slot; returns the prefix length.
std::int32_t Build(const char* const* keywords, std::int32_t count, std::int32_t* slots, std::int32_t* next);
std::int32_t Lookup(const YString& key, const char* const* keywords, std::int32_t count, const std::int32_t* slots,
                    const std::int32_t* next, std::int32_t prefixLength);
}  // namespace KeywordTableDetail

// Turns a stored word back into its position in a fixed list of N keywords, ignoring ASCII case
// and accents. The table is a small hash with one slot per keyword, built on the first lookup;
// a lock is taken only until then, so built tables are read from any thread without one.
//
// Every list lives in one static object, constant-initialised with its words, so a lookup from
// another static initialiser already finds it in place.
template <int N>
class YKeywordTable {
  static_assert(N >= 1, "a keyword table needs at least one keyword");

 public:
  static constexpr std::int32_t kCount = N;

  constexpr explicit YKeywordTable(const char* const (&keywords)[N]) : keywords(keywords) {}
  YKeywordTable(const YKeywordTable&) = delete;
  YKeywordTable& operator=(const YKeywordTable&) = delete;

  // The index of the keyword equal to key, or -1. Never raises.
  std::int32_t Lookup(const YString& key) {
    if (!built.load(std::memory_order_acquire)) Build();
    return KeywordTableDetail::Lookup(key, keywords, N, slots, next, prefixLength);
  }
  // The keyword that a value is saved as; the empty text for an index outside the list.
  const char* GetKeyword(std::int32_t index) const { return index >= 0 && index < N ? keywords[index] : ""; }
  // The N keywords in their order, for a list value that shows them as its items.
  const char* const* GetKeywords() const { return keywords; }

  bool IsBuilt() const { return built.load(std::memory_order_acquire); }
  // The layout once built: the keyword in each slot, each slot's successor (N ends a chain) and
  // the number of leading units the hash reads.
  const std::int32_t* GetSlots() const { return slots; }
  const std::int32_t* GetNext() const { return next; }
  std::int32_t GetPrefixLength() const { return prefixLength; }

 private:
  void Build() {
    std::lock_guard<std::mutex> lock(buildLock);
    if (built.load(std::memory_order_relaxed)) return;
    prefixLength = KeywordTableDetail::Build(keywords, N, slots, next);
    built.store(true, std::memory_order_release);
  }

  const char* const* keywords;
  std::int32_t slots[N] = {};
  std::int32_t next[N] = {};
  std::int32_t prefixLength = 0;
  std::atomic<bool> built{false};
  std::mutex buildLock;
};
