#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/drawing/fonts/YTextRunCursor.h"

class YAlphaMask;
class YTextSource;
struct YGlyph;

// Where one item of a layout goes.
struct YGlyphPlacement {
  bool IsObject = false;
  // Where the mask's top left goes; meaningful only when the glyph has a mask.
  std::int32_t GlyphX = 0;
  std::int32_t GlyphY = 0;
  // Owned by the face; null for objects and glyphs without pixels.
  const YAlphaMask* Mask = nullptr;
  YRect Cell;
};

// What measuring one line found: the part of a layout's state that the line's walk starts from,
// kept for the first lines so that the walk need not measure them again.
struct YMeasuredLine {
  std::int32_t Consumed;
  std::int32_t ItemsLeft;
  std::int32_t Width;
  std::int32_t SpaceCount;
  std::int32_t Ascent;
  std::int32_t LineHeight;
  std::int32_t LineAdvance;
  std::int32_t TextLineHeight;
  bool EndedByNewline;
  bool EndOfText;
};

// Text layout flags.
constexpr std::uint8_t kLayoutCentre = 1;
constexpr std::uint8_t kLayoutRight = 2;
constexpr std::uint8_t kLayoutJustify = 3;
constexpr std::uint8_t kLayoutBottom = 4;
constexpr std::uint8_t kLayoutVerticalCentre = 8;
constexpr std::uint8_t kLayoutSingleLine = 0x10;

// The one layout engine: breaks a source into lines inside a rectangle, aligns them and hands out
// one placement per item. Allocates nothing; the source, its fonts and faces must outlive the walk.
// Lines are measured as the walk reaches them; Begin measures a single line, and every line of a
// vertically aligned layout, which needs the whole height first.
struct YTextLayout {
  static void Begin(YTextLayout& layout, const YRect& rect, YTextSource* source, std::uint8_t flags);
  bool NextGlyph(YGlyphPlacement& placement);
  // What up to capacity calls of NextGlyph would give, in one call: a line that is not justified
  // is placed while it is measured, and a run's loaded glyphs in one loop. Returns how many it
  // wrote, 0 at the end. CurrentGlyph and the source move on past the batch, so a caller that
  // reads them item by item walks with NextGlyph.
  std::int32_t NextGlyphs(YGlyphPlacement* placements, std::int32_t capacity) {
    return NextGlyphs(placements, capacity, false);
  }
  // With wholeLines a batch may end short, before a line that would not fit the rest of it if it
  // were as long as the line before: such a line is placed while measured, not measured to the
  // batch's end and then placed.
  std::int32_t NextGlyphs(YGlyphPlacement* placements, std::int32_t capacity, bool wholeLines);
  // Visits every placement in turn, handed out a batch at a time.
  template <class Visit>
  void ForEachGlyph(Visit visit) {
    YGlyphPlacement placements[kPlacementBatch];
    while (const std::int32_t count = NextGlyphs(placements, kPlacementBatch, true)) {
      for (std::int32_t i = 0; i < count; ++i) visit(static_cast<const YGlyphPlacement&>(placements[i]));
    }
  }
  static constexpr std::int32_t kPlacementBatch = 64;

  // The whole text's line count, height and widest line, measured when first asked: before the
  // walk or after it, as measuring moves the source.
  std::int32_t GetLines();
  std::int32_t GetTotalHeight();
  std::int32_t GetWidest();

  void MeasureLine(std::int32_t maxWidth);
  void MeasureSingleLine();
  // Starts the line at Position; measuring it may place up to capacity of its first items into
  // placements. Returns how many it placed.
  std::int32_t StartLine(YGlyphPlacement* placements = nullptr, std::int32_t capacity = 0);
  bool NextGlyphInLine(YGlyphPlacement& placement);

  // The height of the text wrapped at a width, and the widest line when asked.
  static std::int32_t MeasureHeight(YTextSource* source, std::int32_t width, std::int32_t* widest, std::uint8_t flags);

  std::int32_t PenX = 0;
  std::int32_t PenY = 0;
  // The current line as measuring it found it.
  YMeasuredLine Line{};
  const YGlyph* CurrentGlyph = nullptr;
  YTextSource* Source = nullptr;
  std::int32_t Remainder = 0;
  std::int32_t Extra = 0;
  YRect Rect;
  std::int32_t LineY = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Position = 0;
  // The line walked, -1 before the first.
  std::int32_t LineIndex = 0;
  // The placements of the last line placed while it was measured.
  std::int32_t LastLinePlaced = 0;
  std::uint8_t Flags = 0;
  // The line's characters read a run at a time; the source lags behind them within a run.
  YTextRunCursor LineRun;
  // The rest of the run the last line measured ended in, from the source index RestStart (-1
  // for none) on: where the next line starts.
  std::int32_t RestStart = -1;
  YTextRunCursor Rest;
  // Counting the lines keeps the first lines' results so that a walk after it reads their
  // characters once more, not twice. Records from KeptLines on are never written.
  static constexpr std::int32_t kKeptLineCapacity = 256;
  std::int32_t KeptLines = 0;
  YMeasuredLine KeptLine[kKeptLineCapacity];

 private:
  void CountLines();
  bool Counted = false;
  std::int32_t TotalHeight = 0;
  std::int32_t Widest = 0;
  std::int32_t Lines = 0;
};
