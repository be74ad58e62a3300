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
struct YTextLayout {
  static void Begin(YTextLayout& layout, const YRect& rect, YTextSource* source, std::uint8_t flags);
  bool NextGlyph(YGlyphPlacement& placement);
  // What up to capacity calls of NextGlyph would give, in one call: a run's loaded glyphs are
  // placed in one loop. Returns how many it wrote, 0 at the end. CurrentGlyph and the source move
  // on past the batch, so a caller that reads them item by item walks with NextGlyph.
  std::int32_t NextGlyphs(YGlyphPlacement* placements, std::int32_t capacity);
  // Visits every placement in turn, handed out a batch at a time.
  template <class Visit>
  void ForEachGlyph(Visit visit) {
    YGlyphPlacement placements[kPlacementBatch];
    while (const std::int32_t count = NextGlyphs(placements, kPlacementBatch)) {
      for (std::int32_t i = 0; i < count; ++i) visit(static_cast<const YGlyphPlacement&>(placements[i]));
    }
  }
  static constexpr std::int32_t kPlacementBatch = 64;

  void MeasureLine(std::int32_t maxWidth);
  void MeasureSingleLine();
  void StartLine();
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
  std::int32_t TotalHeight = 0;
  std::int32_t Widest = 0;
  std::int32_t Lines = 0;
  std::int32_t LineIndex = 0;
  std::uint8_t Flags = 0;
  // The line's characters read a run at a time; the source lags behind them within a run.
  YTextRunCursor LineRun;
  // Begin measures every line to count them; it keeps the first lines' results so that the walk
  // reads their characters once more, not twice. Records from KeptLines on are never written.
  static constexpr std::int32_t kKeptLineCapacity = 256;
  std::int32_t KeptLines = 0;
  YMeasuredLine KeptLine[kKeptLineCapacity];
};
