#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/graphics/YRect.h"

// A bitmap's bilinear stretches (and its turned copies and arcs, by angle) kept by source region
// and size, so that a skin drawn again at the size it had blends the kept samples instead of
// sampling its source again. Bounded: each image keeps at most kMaxEntries, the one used longest
// ago making room first, and all images together no more than kBudgetPixels (a size past what is
// left is not kept).
class YKeptStretches {
 public:
  static constexpr std::size_t kMaxEntries = 16;
  // 32 MB: a window of 2400 x 1600 stretched in full twice over.
  static constexpr std::int64_t kBudgetPixels = std::int64_t{1} << 23;

  YKeptStretches() = default;
  YKeptStretches(const YKeptStretches&) = delete;
  YKeptStretches& operator=(const YKeptStretches&) = delete;
  ~YKeptStretches();

  enum class Kind : std::uint8_t { kStretched, kTurned, kArc };
  // What a kept copy is of: the source region, the size it was drawn at, the kind of draw and the
  // bits of its angles (the turn; an arc's start and end).
  struct Key {
    YRect source;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Kind kind = Kind::kStretched;
    std::uint64_t firstAngle = 0;
    std::uint64_t secondAngle = 0;
    bool operator==(const Key&) const = default;
  };

  // The samples kept for the key, width x height rows top-down; null when none.
  const std::uint32_t* Find(const Key& key);
  // Room for the samples of a new entry, or null when the budget has none.
  std::uint32_t* Add(const Key& key);
  std::size_t Count() const { return entries.size(); }
  // The pixels every image keeps; images go on any thread, so the count is atomic.
  static std::int64_t AllKeptPixels();

 private:
  struct Entry {
    Key key;
    std::uint64_t lastUse = 0;
    std::vector<std::uint32_t> samples;
  };
  void DropOldest();

  std::vector<Entry> entries;
  std::uint64_t uses = 0;
  std::int64_t keptPixels = 0;
};
