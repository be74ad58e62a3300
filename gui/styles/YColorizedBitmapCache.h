#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class YBitmap;

// Copies of one skin image colourised with a control's colorize colour, keyed by the whole 32-bit
// colour and ordered most recently used first. The painter bounds it: before it adds a copy it
// cuts the list to kKeptBeforeAdding, so it never holds more than one more than that.
class YColorizedBitmapCache {
 public:
  static constexpr std::int32_t kKeptBeforeAdding = 32;

  YColorizedBitmapCache();
  ~YColorizedBitmapCache();
  YColorizedBitmapCache(const YColorizedBitmapCache&) = delete;
  YColorizedBitmapCache& operator=(const YColorizedBitmapCache&) = delete;

  // The copy for the key, moved to the front; null when there is none.
  YBitmap* Find(std::uint32_t key);
  // Drops the least recently used copies beyond kKeptBeforeAdding, then puts the copy in front.
  YBitmap& Add(std::uint32_t key, std::unique_ptr<YBitmap> bitmap);
  // The same keys with copies of the bitmaps.
  void CopyFrom(const YColorizedBitmapCache& source);
  void Clear() { entries.clear(); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(entries.size()); }
  std::uint32_t GetKey(std::int32_t index) const { return entries[static_cast<std::size_t>(index)].first; }

 private:
  std::vector<std::pair<std::uint32_t, std::unique_ptr<YBitmap>>> entries;
};
