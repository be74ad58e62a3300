#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/drawing/images/YAlphaMask.h"

// One cached character of a face. A record that was looked up but has no glyph in the font keeps
// index 0, no advance and no mask: it takes no room and draws nothing.
struct YGlyph {
  // Set last, once the record is complete: a loaded record is read without the face's lock.
  std::atomic<bool> Loaded{false};
  std::uint32_t GlyphIndex = 0;
  // 26.6 fixed point.
  std::int32_t AdvanceX = 0;
  // Whole pixels.
  std::int32_t AdvanceY = 0;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  // Null when the glyph has no pixels (a space).
  std::unique_ptr<YAlphaMask> Mask;
};

// The glyphs of characters from 256 up: 32 buckets by the character's low bits, each sorted by
// character. Records never move once made, so callers may keep pointers while the face lives.
class YGlyphHash {
 public:
  static constexpr std::int32_t kBucketCount = 32;

  YGlyph* Find(char16_t character) const;
  // The character must not be in the hash yet.
  YGlyph* Insert(char16_t character, std::unique_ptr<YGlyph> glyph);
  std::int32_t GetCount() const { return count; }

 private:
  using Entry = std::pair<char16_t, std::unique_ptr<YGlyph>>;
  std::vector<std::vector<Entry>> buckets;
  std::int32_t count = 0;
};
