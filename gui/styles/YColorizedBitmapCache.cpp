/*
 * Keeps tinted bitmaps in a short vector searched from the front; Find and Add both move their
 * entry there, so trimming the tail drops the one unused longest.
 */
#include "gui/styles/YColorizedBitmapCache.h"

#include <algorithm>

#include "gui/drawing/images/YBitmap.h"

YColorizedBitmapCache::YColorizedBitmapCache() = default;

YColorizedBitmapCache::~YColorizedBitmapCache() = default;

YBitmap* YColorizedBitmapCache::Find(std::uint32_t key) {
  const auto found = std::find_if(entries.begin(), entries.end(), [key](const auto& entry) { return entry.first == key; });
  if (found == entries.end()) return nullptr;
  // Shifts the entries before the hit back by one; the bitmaps themselves stay put, so pointers to
  // them remain valid.
  std::rotate(entries.begin(), found, found + 1);
  return entries.front().second.get();
}

YBitmap& YColorizedBitmapCache::Add(std::uint32_t key, std::unique_ptr<YBitmap> bitmap) {
  // Trimming destroys bitmaps, so pointers to dropped copies end here.
  if (entries.size() > static_cast<std::size_t>(kKeptBeforeAdding)) entries.resize(kKeptBeforeAdding);
  entries.insert(entries.begin(), {key, std::move(bitmap)});
  return *entries.front().second;
}

void YColorizedBitmapCache::CopyFrom(const YColorizedBitmapCache& source) {
  entries.clear();
  entries.reserve(source.entries.size());
  for (const auto& [key, bitmap] : source.entries) entries.emplace_back(key, std::make_unique<YBitmap>(*bitmap));
}
