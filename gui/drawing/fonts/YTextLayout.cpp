#include "gui/drawing/fonts/YTextLayout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextSource.h"

void YTextRunCursor::Start(YTextSource& source) {
  source.PeekRun(run);
  peeked = run.count > 0;
  next = 0;
  if (!peeked) {
    run.font = source.NextCharacter(single);
    run.count = 1;
  }
  font = run.font;
  face = font != nullptr ? font->GetFace() : nullptr;
}

namespace {

// Measure and block rectangles wide and high enough for any text.
constexpr std::int32_t kUnlimited = 2147483645;

bool IsControl(char16_t character) { return character < 32 && character != u'\t'; }
bool IsSpace(char16_t character) { return character == u' ' || character == u'\t'; }

// One character with its font: its glyph and width, or nothing for a font without face.
struct MeasuredCharacter {
  YFont* font = nullptr;
  YFontFace* face = nullptr;
  const YGlyph* glyph = nullptr;
  std::int32_t width = 0;
  char16_t code = 0;

  explicit MeasuredCharacter(YTextSource& source) {
    font = source.NextCharacter(code);
    face = font != nullptr ? font->GetFace() : nullptr;
    if (face == nullptr) return;
    glyph = GlyphOf(*face, *font, code);
    width = WidthOf(*glyph, *font);
  }
  static const YGlyph* GlyphOf(YFontFace& face, const YFont& font, char16_t code) {
    return face.GetGlyph(font.UpperCase && code >= u'a' && code <= u'z' ? static_cast<char16_t>(code - 32) : code);
  }
  static std::int32_t WidthOf(const YGlyph& glyph, const YFont& font) { return (glyph.AdvanceX + font.LetterSpacing) / 64; }
};

// The running maxima of a line.
struct LineMetrics {
  std::int32_t ascent = 0;
  std::int32_t lineHeight = 0;
  std::int32_t lineAdvance = 0;
  std::int32_t textLineHeight = 0;

  void Merge(const YFontFace* face, const YFont* font) {
    if (face == nullptr) return;
    lineHeight = std::max(lineHeight, face->LineHeight);
    textLineHeight = std::max(textLineHeight, face->LineHeight);
    lineAdvance = std::max(lineAdvance, face->LineHeight + font->LineGap);
    ascent = std::max(ascent, face->Ascent);
  }
  void Merge(const MeasuredCharacter& character) { Merge(character.face, character.font); }
};

}  // namespace

namespace {

void ResetLine(YTextLayout& layout) {
  layout.Line = YMeasuredLine{};
  layout.Extra = 0;
}

void SetMetrics(YTextLayout& layout, std::int32_t width, const LineMetrics& metrics) {
  layout.Line.Width = width;
  layout.Line.Ascent = metrics.ascent;
  layout.Line.LineHeight = metrics.lineHeight;
  layout.Line.LineAdvance = metrics.lineAdvance;
  layout.Line.TextLineHeight = metrics.textLineHeight;
}

void EndLine(YTextLayout& layout, std::int32_t items, std::int32_t consumed) {
  layout.Line.ItemsLeft = items;
  layout.Line.Consumed = consumed;
  if (layout.Line.TextLineHeight == 0) layout.Line.Ascent = layout.Line.LineHeight - 1;
}

// A glyph width that is not known without loading the glyph's record.
constexpr std::int32_t kNotLoaded = INT32_MIN;

// A font's widths with its settings read once for a run, not once a character. Loaded answers
// without a call, so that the character loop keeps its values in registers; Load makes the call.
template <bool Plain>
struct RunWidths {
  YFontFace* face = nullptr;
  bool upperCase = false;
  std::int32_t letterSpacing = 0;

  explicit RunWidths(const YTextRunCursor& run) : face(run.face) {
    if (face == nullptr) return;
    upperCase = run.font->UpperCase;
    letterSpacing = run.font->LetterSpacing;
  }
  char16_t Shown(char16_t code) const {
    return !Plain && upperCase && code >= u'a' && code <= u'z' ? static_cast<char16_t>(code - 32) : code;
  }
  std::int32_t Loaded(char16_t code) const {
    if (!Plain && face == nullptr) return 0;
    const YGlyph* glyph = face->FindLoadedGlyph(Shown(code));
    return glyph != nullptr ? (glyph->AdvanceX + letterSpacing) / 64 : kNotLoaded;
  }
  std::int32_t Load(char16_t code) const { return (face->GetGlyph(Shown(code))->AdvanceX + letterSpacing) / 64; }
};

// Where measuring a line stands, in locals so that the character loop keeps it in registers.
struct LineScan {
  std::int32_t width = 0;
  std::int32_t items = 0;
  // Items up to and including the last break character; 0 while there is none.
  std::int32_t breakCount = 0;
  std::int32_t spaces = 0;
  // The line as it ends at the last break character.
  std::int32_t breakWidth = 0;
  LineMetrics breakMetrics;
};

enum class RunEnd { Read, LineFeed, Overflow };

// Reads a run's characters until a line feed or one that does not fit; returns why it stopped
// and how many characters it read, that one included.
template <class Unit, class Widths>
std::pair<RunEnd, std::int32_t> ScanRun(const Unit* text, std::int32_t count, const Widths widths,
                                        std::int32_t maxWidth, const LineMetrics& metrics, LineScan& scan) {
  // The width in a local: the loop would otherwise store it to memory every character. Every
  // character read but the one that ends the scan is an item, so the items follow from the index.
  std::int32_t width = scan.width;
  const std::int32_t itemsBefore = scan.items;
  const auto end = [&](RunEnd why, std::int32_t read) {
    scan.width = width;
    scan.items = itemsBefore + read - (why == RunEnd::Read ? 0 : 1);
    return std::pair<RunEnd, std::int32_t>{why, read};
  };
  std::int32_t i = 0;
  for (;;) {
    std::int32_t characterWidth = 0;
    for (; i < count; ++i) {
      const char16_t code = text[i];
      if (code <= 32) {
        scan.breakWidth = width;
        scan.breakMetrics = metrics;
        if (code == u'\n') return end(RunEnd::LineFeed, i + 1);
        scan.breakCount = itemsBefore + i + 1;
        if (IsControl(code)) continue;
        ++scan.spaces;
      }
      characterWidth = widths.Loaded(code);
      if (characterWidth == kNotLoaded) break;
      if (width + characterWidth > maxWidth) return end(RunEnd::Overflow, i + 1);
      width += characterWidth;
    }
    if (i == count) return end(RunEnd::Read, count);
    // A record not loaded yet: the call stays out of the loop above. The character's break is
    // already counted; only its width is left.
    characterWidth = widths.Load(text[i]);
    if (width + characterWidth > maxWidth) return end(RunEnd::Overflow, i + 1);
    width += characterWidth;
    ++i;
  }
}

template <class Widths>
std::pair<RunEnd, std::int32_t> ScanRun(const YTextSource::Run& run, const Widths& widths, std::int32_t maxWidth,
                                        const LineMetrics& metrics, LineScan& scan) {
  if (run.units != nullptr) return ScanRun(run.units, run.count, widths, maxWidth, metrics, scan);
  return ScanRun(reinterpret_cast<const unsigned char*>(run.bytes), run.count, widths, maxWidth, metrics, scan);
}

std::pair<RunEnd, std::int32_t> ScanRun(const YTextRunCursor& run, std::int32_t maxWidth, const LineMetrics& metrics,
                                        LineScan& scan) {
  const RunWidths<false> widths(run);
  if (!run.peeked) return ScanRun(&run.single, 1, widths, maxWidth, metrics, scan);
  if (widths.face == nullptr || widths.upperCase) return ScanRun(run.run, widths, maxWidth, metrics, scan);
  // The common font: a face, its own letters; the loop without the checks for the others.
  return ScanRun(run.run, RunWidths<true>(run), maxWidth, metrics, scan);
}

}  // namespace

void YTextLayout::MeasureLine(std::int32_t maxWidth) {
  ResetLine(*this);
  YTextSource& source = *Source;
  LineScan scan;
  LineMetrics metrics;
  // Ends at the last break, or just before the item that does not fit.
  auto overflow = [&] {
    Line.SpaceCount = scan.spaces;
    if (scan.breakCount > 0) {
      SetMetrics(*this, scan.breakWidth, scan.breakMetrics);
      --Line.SpaceCount;
      EndLine(*this, scan.breakCount - 1, scan.breakCount);
    } else {
      SetMetrics(*this, scan.width, metrics);
      EndLine(*this, scan.items, scan.items);
    }
  };
  while (!source.IsEnd()) {
    if (!source.IsCharacter()) {
      YSize size = source.GetObjectSize();
      if (scan.width + size.width > maxWidth) {
        if (scan.width > 0) return overflow();
        size.width = maxWidth;
      }
      scan.width += size.width;
      metrics.lineHeight = std::max(metrics.lineHeight, size.height);
      ++scan.items;
      continue;
    }
    // Every character of a run has its font: the line's metrics take it once.
    YTextRunCursor run;
    run.Start(source);
    metrics.Merge(run.face, run.font);
    const auto [end, read] = ScanRun(run, maxWidth, metrics, scan);
    run.Consume(source, read);
    if (end == RunEnd::Overflow) return overflow();
    if (end == RunEnd::LineFeed) {
      SetMetrics(*this, scan.width, metrics);
      Line.EndedByNewline = true;
      Line.SpaceCount = scan.spaces - 1;
      EndLine(*this, scan.items, scan.items + 1);
      return;
    }
  }
  SetMetrics(*this, scan.width, metrics);
  Line.SpaceCount = scan.spaces;
  Line.EndOfText = Line.EndedByNewline = true;
  EndLine(*this, scan.items, scan.items);
}

void YTextLayout::MeasureSingleLine() {
  ResetLine(*this);
  YTextSource& source = *Source;
  std::int32_t width = 0, items = 0;
  LineMetrics metrics;
  bool lastIsBreakCharacter = false;
  while (!source.IsEnd()) {
    if (!source.IsCharacter()) {
      const YSize size = source.GetObjectSize();
      width += size.width;
      metrics.lineHeight = std::max(metrics.lineHeight, size.height);
      metrics.lineAdvance = std::max(metrics.lineAdvance, size.height);
      ++items;
      lastIsBreakCharacter = false;
      continue;
    }
    const MeasuredCharacter character(source);
    metrics.Merge(character);
    if (character.code == u'\n') {
      SetMetrics(*this, width, metrics);
      Line.EndedByNewline = true;
      EndLine(*this, items, items);
      return;
    }
    if (!IsControl(character.code)) width += character.width;
    if (IsSpace(character.code)) ++Line.SpaceCount;
    ++items;
    lastIsBreakCharacter = character.code >= 1 && character.code <= 32;
  }
  if (lastIsBreakCharacter) --items;
  SetMetrics(*this, width, metrics);
  Line.EndOfText = Line.EndedByNewline = true;
  EndLine(*this, items, items);
}

void YTextLayout::Begin(YTextLayout& layout, const YRect& rect, YTextSource* source, std::uint8_t flags) {
  layout.CurrentGlyph = nullptr;
  layout.Source = source;
  layout.Line.SpaceCount = layout.Remainder = 0;
  layout.Line.Ascent = -1;
  layout.Line.ItemsLeft = -1;
  layout.Rect = rect;
  layout.Flags = flags;
  layout.KeptLines = 0;
  layout.Width = rect.right - rect.left + 1;
  layout.Height = rect.bottom - rect.top + 1;
  if ((flags & kLayoutSingleLine) != 0) {
    layout.Lines = 1;
    source->SetPosition(0);
    layout.MeasureSingleLine();
    layout.TotalHeight = layout.Line.LineHeight;
    layout.Widest = layout.Line.Width;
  } else {
    layout.Lines = layout.TotalHeight = layout.Widest = 0;
    std::int32_t position = 0, lastAdvance = 0, lastHeight = 0;
    for (;;) {
      source->SetPosition(position);
      layout.MeasureLine(layout.Width);
      if (layout.Line.Consumed == 0) break;
      if (layout.KeptLines < kKeptLineCapacity) layout.KeptLine[layout.KeptLines++] = layout.Line;
      position += layout.Line.Consumed;
      ++layout.Lines;
      layout.TotalHeight += layout.Line.LineAdvance;
      layout.Widest = std::max(layout.Widest, layout.Line.Width);
      lastAdvance = layout.Line.LineAdvance;
      lastHeight = layout.Line.LineHeight;
    }
    layout.TotalHeight += lastHeight - lastAdvance;
  }
  std::int32_t offset = 0;
  if ((flags & kLayoutVerticalCentre) != 0) {
    offset = (layout.Height - layout.TotalHeight) / 2;
  } else if ((flags & kLayoutBottom) != 0) {
    offset = layout.Height - layout.TotalHeight;
  }
  layout.LineY = rect.top + std::max(offset, 0);
  layout.Position = 0;
  layout.LineIndex = 0;
  layout.StartLine();
}

void YTextLayout::StartLine() {
  LineRun = {};
  Source->SetPosition(Position);
  const bool singleLine = (Flags & kLayoutSingleLine) != 0;
  if (!singleLine) {
    if (LineIndex < KeptLines) {
      // As measuring the kept line left it.
      Line = KeptLine[LineIndex];
      Extra = 0;
    } else {
      MeasureLine(Width);
    }
  }
  if (Line.Consumed == 0) return;
  Position += Line.Consumed;
  PenY = LineY;
  const std::uint8_t alignment = Flags & kLayoutJustify;
  if (alignment == kLayoutJustify) {
    PenX = Rect.left;
    if (!singleLine && !Line.EndOfText && !Line.EndedByNewline) {
      const std::int32_t gaps = Line.Consumed - 1;
      Extra = Line.Consumed >= 2 ? (Width - Line.Width) / gaps : 0;
      Remainder = (Width - Line.Width) - gaps * Extra;
    }
  } else {
    std::int32_t offset = 0;
    if (alignment == kLayoutCentre) offset = (Width - Line.Width + 1) >> 1;
    if (alignment == kLayoutRight) offset = Width - Line.Width;
    PenX = Rect.left + offset;
  }
  Source->SetPosition(Position - Line.Consumed);
  LineY += Line.LineAdvance;
}

namespace {

// A justified line's spaces share what the line lacks of the width; lines not justified have no
// remainder, and spare the division.
std::int32_t ShareOfSpace(YTextLayout& layout) {
  const std::int32_t share = layout.Remainder != 0 ? layout.Remainder / layout.Line.SpaceCount : 0;
  layout.Remainder -= share;
  --layout.Line.SpaceCount;
  return share;
}

// The pen and what every glyph of one font on its line shares, in locals while a run is placed.
struct Pen {
  std::int32_t x, y;
  // The line's ascent less the font's shift: a glyph's top row is baseline - Top below the pen.
  std::int32_t baseline, lineHeight, extra, letterSpacing;
  // Only a justified line's spaces take a share; the others leave the space count alone.
  bool sharing;

  Pen(const YTextLayout& layout, const YFont& font)
      : x(layout.PenX),
        y(layout.PenY),
        baseline(layout.Line.Ascent - font.BaselineShift),
        lineHeight(layout.Line.LineHeight),
        extra(layout.Extra),
        letterSpacing(font.LetterSpacing),
        sharing(layout.Remainder != 0) {}
  void Store(YTextLayout& layout) const {
    layout.PenX = x;
    layout.PenY = y;
  }
};

// Places a glyph at the pen and moves the pen past it; a space of a justified line widens by its
// share. The mask's place is written for every glyph, so that the common path has no branch.
// Without Sharing no space takes a share: the loop of a line that is not justified has no test
// for it.
template <bool Sharing = true>
inline void PlaceGlyph(YTextLayout& layout, Pen& pen, const YGlyph& glyph, char16_t code, YGlyphPlacement& placement) {
  placement.IsObject = false;
  placement.Mask = glyph.Mask.get();
  placement.GlyphX = pen.x + glyph.Left;
  placement.GlyphY = pen.y + pen.baseline - glyph.Top;
  std::int32_t advance = (glyph.AdvanceX + pen.letterSpacing) / 64;
  if (Sharing && pen.sharing && IsSpace(code) && layout.Line.SpaceCount > 0) {
    advance += ShareOfSpace(layout);
    pen.sharing = layout.Remainder != 0;
  }
  placement.Cell = YRect{pen.x, pen.y, pen.x + advance - 1, pen.y + pen.lineHeight - 1};
  pen.x += advance + pen.extra;
  pen.y += glyph.AdvanceY;
}

// Places the character the line's run read last; false for a control character, which takes
// no place.
bool PlaceCharacter(YTextLayout& layout, char16_t code, YGlyphPlacement& placement) {
  if (IsControl(code)) {
    layout.CurrentGlyph = nullptr;
    return false;
  }
  const YFont* font = layout.LineRun.font;
  const YGlyph* glyph =
      layout.LineRun.face != nullptr ? MeasuredCharacter::GlyphOf(*layout.LineRun.face, *font, code) : nullptr;
  layout.CurrentGlyph = glyph;
  if (glyph != nullptr) {
    Pen pen(layout, *font);
    PlaceGlyph(layout, pen, *glyph, code, placement);
    pen.Store(layout);
    return true;
  }
  // A font without a face: a cell of no width, which a justified line still widens.
  placement.IsObject = false;
  placement.Mask = nullptr;
  const std::int32_t advance = IsSpace(code) && layout.Line.SpaceCount > 0 ? ShareOfSpace(layout) : 0;
  placement.Cell = YRect{layout.PenX, layout.PenY, layout.PenX + advance - 1, layout.PenY + layout.Line.LineHeight - 1};
  layout.PenX += advance + layout.Extra;
  return true;
}

}  // namespace

bool YTextLayout::NextGlyphInLine(YGlyphPlacement& placement) {
  for (;;) {
    if (Line.ItemsLeft <= 0) return false;
    // Characters left of the run read last are neither at the end nor an object.
    const bool inRun = LineRun.HasNext();
    if (!inRun) {
      LineRun.ConsumeRead(*Source);
      if (Source->IsEnd()) return false;
    }
    --Line.ItemsLeft;
    if (inRun || Source->IsCharacter()) {
      if (!inRun) LineRun.Start(*Source);
      if (PlaceCharacter(*this, LineRun[LineRun.next++], placement)) return true;
      continue;
    }
    const std::int32_t advance = Source->GetObjectSize().width;
    placement.IsObject = true;
    placement.Mask = nullptr;
    CurrentGlyph = nullptr;
    placement.Cell = YRect{PenX, PenY, PenX + advance - 1, PenY + Line.LineHeight - 1};
    PenX += advance + Extra;
    return true;
  }
}

namespace {

// Any next item: the line's checks, objects, control characters, glyphs still to load, and the
// next lines. Kept out of NextGlyph, whose common path would otherwise pay for this one's frame.
[[gnu::noinline]] bool NextItem(YTextLayout& layout, YGlyphPlacement& placement) {
  for (;;) {
    if (layout.Line.ItemsLeft > 0 && layout.LineRun.HasNext()) {
      --layout.Line.ItemsLeft;
      if (PlaceCharacter(layout, layout.LineRun[layout.LineRun.next++], placement)) return true;
      continue;
    }
    if (layout.LineIndex >= layout.Lines) return false;
    if (layout.NextGlyphInLine(placement)) return true;
    if (layout.LineY > layout.Rect.bottom) return false;
    ++layout.LineIndex;
    layout.StartLine();
  }
}

}  // namespace

bool YTextLayout::NextGlyph(YGlyphPlacement& placement) {
  // Most items are the next character of the run read last with its record loaded: placed
  // without a call, so that this path needs no stack frame.
  if (Line.ItemsLeft > 0 && LineRun.HasNext() && LineRun.face != nullptr) {
    const char16_t code = LineRun[LineRun.next];
    const YFont& font = *LineRun.font;
    const char16_t shown = font.UpperCase && code >= u'a' && code <= u'z' ? static_cast<char16_t>(code - 32) : code;
    const YGlyph* glyph = !IsControl(code) ? LineRun.face->FindLoadedGlyph(shown) : nullptr;
    if (glyph != nullptr) {
      --Line.ItemsLeft;
      ++LineRun.next;
      CurrentGlyph = glyph;
      Pen pen(*this, font);
      PlaceGlyph(*this, pen, *glyph, code, placement);
      pen.Store(*this);
      return true;
    }
  }
  return NextItem(*this, placement);
}

namespace {

// Places up to count of a run's next characters, as long as each is no control character and
// has its record loaded, with the pen in locals; returns how many.
template <bool Sharing, class Unit>
std::int32_t PlaceLoaded(YTextLayout& layout, Pen& pen, const Unit* text, std::int32_t count,
                         YGlyphPlacement* placements, const YGlyph*& glyph) {
  const YFontFace& face = *layout.LineRun.face;
  std::int32_t placed = 0;
  for (; placed < count; ++placed) {
    const char16_t code = text[placed];
    // Tested in two steps: most characters pass the first.
    if (code < 32) [[unlikely]] {
      if (IsControl(code)) break;
    }
    const YGlyph* found = face.FindLoadedGlyph(code);
    if (found == nullptr) break;
    glyph = found;
    PlaceGlyph<Sharing>(layout, pen, *glyph, code, placements[placed]);
  }
  return placed;
}

template <class Unit>
std::int32_t PlaceLoaded(YTextLayout& layout, const Unit* text, std::int32_t count, YGlyphPlacement* placements) {
  Pen pen(layout, *layout.LineRun.font);
  const YGlyph* glyph = nullptr;
  const std::int32_t placed = pen.sharing ? PlaceLoaded<true>(layout, pen, text, count, placements, glyph)
                                          : PlaceLoaded<false>(layout, pen, text, count, placements, glyph);
  if (placed > 0) {
    layout.CurrentGlyph = glyph;
    pen.Store(layout);
  }
  return placed;
}

// The current run's next characters placed in one loop while NextGlyph would take its common
// path for each; upper-case fonts and fonts without a face leave every item to NextGlyph.
std::int32_t PlaceLoadedRun(YTextLayout& layout, YGlyphPlacement* placements, std::int32_t capacity) {
  YTextRunCursor& run = layout.LineRun;
  if (!run.peeked || run.face == nullptr || run.font->UpperCase) return 0;
  const std::int32_t count = std::min({capacity, layout.Line.ItemsLeft, run.GetCount() - run.next});
  if (count <= 0) return 0;
  const std::int32_t placed =
      run.run.units != nullptr
          ? PlaceLoaded(layout, run.run.units + run.next, count, placements)
          : PlaceLoaded(layout, reinterpret_cast<const unsigned char*>(run.run.bytes) + run.next, count, placements);
  run.next += placed;
  layout.Line.ItemsLeft -= placed;
  return placed;
}

}  // namespace

std::int32_t YTextLayout::NextGlyphs(YGlyphPlacement* placements, std::int32_t capacity) {
  std::int32_t count = 0;
  while (count < capacity) {
    count += PlaceLoadedRun(*this, placements + count, capacity - count);
    if (count == capacity || !NextGlyph(placements[count])) break;
    ++count;
  }
  return count;
}

std::int32_t YTextLayout::MeasureHeight(YTextSource* source, std::int32_t width, std::int32_t* widest, std::uint8_t flags) {
  YTextLayout layout;
  Begin(layout, YRect{0, 0, width - 1, kUnlimited + 1}, source, flags);
  if (widest != nullptr) *widest = layout.Widest;
  return layout.TotalHeight;
}

std::int32_t YTextSource::MeasureWidth(std::uint8_t flags) {
  if ((flags & kLayoutSingleLine) == 0) return GetMaxWordWidth();
  YTextLayout layout;
  YTextLayout::Begin(layout, YRect{0, 0, kUnlimited, kUnlimited}, this, flags);
  return layout.Widest;
}

std::int32_t YTextSource::GetMaxWordWidth() {
  SetPosition(0);
  std::int32_t widest = 0, word = 0;
  while (!IsEnd()) {
    if (!IsCharacter()) {
      word += GetObjectSize().width;
      continue;
    }
    const MeasuredCharacter character(*this);
    if (character.face == nullptr) continue;
    if (character.code <= 32) {
      widest = std::max(widest, word);
      word = 0;
    } else {
      word += character.width;
    }
  }
  return std::max(widest, word);
}

std::int32_t YTextSource::GetWidthForHeight(std::int32_t height, std::uint8_t flags) {
  YTextLayout layout;
  if ((flags & kLayoutSingleLine) != 0) {
    YTextLayout::Begin(layout, YRect{0, 0, kUnlimited, kUnlimited}, this, 0);
    return layout.Widest;
  }
  std::int32_t lower = GetMaxWordWidth();
  YTextLayout::Begin(layout, YRect{0, 0, kUnlimited, kUnlimited + 1}, this, 0);
  std::int32_t upper = layout.Widest;
  while (upper - lower > 1) {
    const std::int32_t middle = lower + (upper - lower) / 2;
    YTextLayout::Begin(layout, YRect{0, 0, middle - 1, kUnlimited + 1}, this, 0);
    if (layout.TotalHeight > height) {
      lower = middle;
    } else {
      upper = layout.Widest;
    }
  }
  return upper;
}
