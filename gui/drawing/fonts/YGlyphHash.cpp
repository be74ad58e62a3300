/*
 * Finds and adds glyph records in buckets that exist only from the first insert on. Neither method
 * locks, so callers must keep an insert apart from other calls.
 */
#include <algorithm>

#include "gui/drawing/fonts/YGlyph.h"

namespace {

constexpr std::size_t kLinearInsertLimit = 8;

}  // namespace

YGlyph* YGlyphHash::Find(char16_t character) const {
  if (buckets.empty()) return nullptr;
  // Characters 321 and 353 both land in bucket 1.
  const auto& bucket = buckets[character & (kBucketCount - 1)];
  const auto found = std::lower_bound(bucket.begin(), bucket.end(), character,
                                      [](const Entry& entry, char16_t value) { return entry.first < value; });
  if (found == bucket.end() || found->first != character) return nullptr;
  return found->second.get();
}

YGlyph* YGlyphHash::Insert(char16_t character, std::unique_ptr<YGlyph> glyph) {
  if (buckets.empty()) buckets.resize(kBucketCount);
  auto& bucket = buckets[character & (kBucketCount - 1)];
  auto place = bucket.end();
  // Characters arriving in ascending order skip the search and append. A duplicate would land
  // behind its equal, where Find never reaches it.
  if (!bucket.empty() && character < bucket.back().first) {
    if (bucket.size() < kLinearInsertLimit) {
      place = std::find_if(bucket.begin(), bucket.end(), [character](const Entry& entry) { return entry.first > character; });
    } else {
      place = std::upper_bound(bucket.begin(), bucket.end(), character,
                               [](char16_t value, const Entry& entry) { return value < entry.first; });
    }
  }
  // Taken before the move empties glyph; growing the bucket moves only the owning pointers.
  YGlyph* record = glyph.get();
  bucket.insert(place, Entry(character, std::move(glyph)));
  ++count;
  return record;
}
