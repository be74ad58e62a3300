#include "gui/drawing/fonts/YTextLayout.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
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

// The glyph of every character of a font without face: no width, nothing drawn.
const YGlyph kNoGlyph{};

// The glyphs of a font with its settings read once for a run, not once a character. Loaded
// answers without a call, so that the character loop keeps its values in registers; Load makes
// the call. A plain font has a face, its own letters and no letter spacing.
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
  // Null for a record not loaded yet; a font without face has glyphs of no width.
  const YGlyph* Loaded(char16_t code) const {
    if (!Plain && face == nullptr) return &kNoGlyph;
    return face->FindLoadedGlyph(Shown(code));
  }
  const YGlyph* Load(char16_t code) const { return face->GetGlyph(Shown(code)); }
  std::int32_t Width(const YGlyph& glyph) const { return (glyph.AdvanceX + (Plain ? 0 : letterSpacing)) / 64; }
};

bool IsPlain(const YTextRunCursor& run) {
  return run.face != nullptr && !run.font->UpperCase && run.font->LetterSpacing == 0;
}

// The rows of a glyph's cell and of its baseline with the pen at one height: a cell whose columns
// each glyph sets, so that the rows are written as they are.
struct PenRows {
  YRect cell;
  std::int32_t baseline;
  // The cell's top and bottom as the upper words of the pairs they are written in.
  std::uint64_t topPair, bottomPair;

  PenRows(std::int32_t y, std::int32_t ascent, std::int32_t lineHeight)
      : cell{0, y, 0, y + lineHeight - 1}, baseline(y + ascent) {
    Pair();
  }
  void Move(std::int32_t dy) {
    cell.top += dy;
    cell.bottom += dy;
    baseline += dy;
    Pair();
  }

 private:
  void Pair() {
    topPair = std::uint64_t{static_cast<std::uint32_t>(cell.top)} << 32;
    bottomPair = std::uint64_t{static_cast<std::uint32_t>(cell.bottom)} << 32;
  }
};

// Two neighbouring 32-bit words written in one store, the second already in the upper word.
inline void StorePair(void* at, std::int32_t first, std::uint64_t secondAbove) {
  const std::uint64_t pair = std::uint64_t{static_cast<std::uint32_t>(first)} | secondAbove;
  std::memcpy(at, &pair, sizeof pair);
}

static_assert(std::endian::native == std::endian::little && offsetof(YGlyphPlacement, GlyphX) == 4 &&
              offsetof(YGlyphPlacement, Cell) % 8 == 0 && sizeof(bool) == 1);

// Where the mask and cell of a glyph go with the pen at x. The flag goes with its padding beside
// the mask's column, and the cell's edges in pairs that the compiler may join into one store: a
// placement takes four or five stores, not seven.
inline void WritePlacement(YGlyphPlacement& placement, const YGlyph& glyph, std::int32_t x, std::int32_t advance,
                           const PenRows& rows) {
  StorePair(&placement, 0, std::uint64_t{static_cast<std::uint32_t>(x + glyph.Left)} << 32);
  placement.GlyphY = rows.baseline - glyph.Top;
  placement.Mask = glyph.Mask.get();
  StorePair(&placement.Cell.left, x, rows.topPair);
  StorePair(&placement.Cell.right, x + advance - 1, rows.bottomPair);
}

// Measuring a line that nothing places.
struct NoPlacer {
  static constexpr bool kPlaces = false;
};

// The pen of a line's first items placed while measuring reads them, as the walk places the items
// of a line that is not justified: from the rectangle's left, with the run's own metrics. Without
// Places it places nothing.
template <bool Places>
struct GlyphPen {
  // Past the last placement, and past the last before the last break character, where an
  // overflowing line ends.
  YGlyphPlacement* next = nullptr;
  YGlyphPlacement* atBreak = nullptr;
  std::int32_t left = 0;
  std::int32_t y = 0;
  std::int32_t baseline = 0;
  std::int32_t lineHeight = 0;
};

// What measuring a line placed of its first run. Where the line's other items or its alignment
// move those placements, the line's start moves them once the line is measured.
struct LinePlacer {
  static constexpr bool kPlaces = true;
  GlyphPen<true> pen;
  YGlyphPlacement* placements = nullptr;
  // Characters it may read while placing; 0 places nothing.
  std::int32_t capacity = 0;
  // The metrics the placements took.
  std::int32_t ascent = 0;
  // The line's items its run placed, and the pen's offset past them.
  std::int32_t items = 0;
  std::int32_t width = 0;
  // Only the line's first run, and only when it starts the line.
  bool open = true;
  // The source index of the line's first item.
  std::int32_t lineStart = 0;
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
// and how many characters it read, that one included. With Places, each character that fits is
// placed.
template <class Unit, class Widths, bool Places>
[[gnu::noinline]] std::pair<RunEnd, std::int32_t> ScanRun(const Unit* text, std::int32_t count, const Widths widths,
                                                          std::int32_t maxWidth, const LineMetrics& metrics,
                                                          LineScan& scan, GlyphPen<Places>& pen) {
  // What the loop moves in locals: it would otherwise store them to memory every character, as
  // the placements it writes might be them. The width is kept as the pen's column, from the
  // pen's left. Every character read but the one that ends the scan is an item, so the items
  // follow from how far it read. The run's metrics are those of each of its break characters.
  LineScan local = scan;
  const std::int32_t left = pen.left;
  const std::int32_t limit = left + maxWidth;
  std::int32_t x = left + scan.width;
  YGlyphPlacement* next = pen.next;
  YGlyphPlacement* atBreak = pen.atBreak;
  PenRows rows(pen.y, pen.baseline, pen.lineHeight);
  const std::int32_t itemsBefore = scan.items;
  const Unit* const stop = text + count;
  // The last break as where it stands, its count worked out when the scan ends.
  std::int32_t breakX = left + scan.breakWidth;
  std::int32_t spaces = scan.spaces;
  const Unit* breakAt = nullptr;
  const auto end = [&](RunEnd why, const Unit* at) {
    const auto read = static_cast<std::int32_t>(at - text);
    local.width = x - left;
    local.breakWidth = breakX - left;
    local.spaces = spaces;
    if (breakAt != nullptr) local.breakCount = itemsBefore + static_cast<std::int32_t>(breakAt - text) + 1;
    local.items = itemsBefore + read - (why == RunEnd::Read ? 0 : 1);
    if (local.breakCount > itemsBefore) local.breakMetrics = metrics;
    scan = local;
    pen.next = next;
    pen.atBreak = atBreak;
    pen.y = rows.cell.top;
    return std::pair<RunEnd, std::int32_t>{why, read};
  };
  const auto place = [&](const YGlyph& glyph, std::int32_t advance) {
    if constexpr (Places) {
      WritePlacement(*next++, glyph, x, advance, rows);
      if (glyph.AdvanceY != 0) [[unlikely]] rows.Move(glyph.AdvanceY);
    }
    x += advance;
  };
  const Unit* at = text;
  const auto markBreak = [&] {
    breakX = x;
    breakAt = at;
    atBreak = next;
  };
  for (;;) {
    const YGlyph* glyph = nullptr;
    std::int32_t characterWidth = 0;
    for (; at != stop; ++at) {
      const char16_t code = *at;
      // Most characters are no break and among the first 256: their path runs straight through,
      // its record found without a test of the range.
      if (static_cast<char16_t>(code - 33) <= 255 - 33) [[likely]] {
        glyph = widths.Loaded(code);
      } else if (code == u' ') {
        markBreak();
        ++spaces;
        glyph = widths.Loaded(u' ');
      } else {
        if (code < 32) {
          if (code == u'\n') {
            breakX = x;
            return end(RunEnd::LineFeed, at + 1);
          }
          markBreak();
          if (IsControl(code)) continue;
          ++spaces;
        }
        glyph = widths.Loaded(code);
      }
      if (glyph == nullptr) break;
      characterWidth = widths.Width(*glyph);
      if (x + characterWidth > limit) return end(RunEnd::Overflow, at + 1);
      place(*glyph, characterWidth);
    }
    if (at == stop) return end(RunEnd::Read, stop);
    // A record not loaded yet: the call stays out of the loop above. The character's break is
    // already counted; only its width is left.
    glyph = widths.Load(*at);
    characterWidth = widths.Width(*glyph);
    if (x + characterWidth > limit) return end(RunEnd::Overflow, at + 1);
    place(*glyph, characterWidth);
    ++at;
  }
}

template <class Widths, bool Places>
std::pair<RunEnd, std::int32_t> ScanRun(const YTextSource::Run& run, std::int32_t from, const Widths& widths,
                                        std::int32_t maxWidth, const LineMetrics& metrics, LineScan& scan,
                                        GlyphPen<Places>& placer) {
  const std::int32_t count = run.count - from;
  if (run.units != nullptr) return ScanRun(run.units + from, count, widths, maxWidth, metrics, scan, placer);
  return ScanRun(reinterpret_cast<const unsigned char*>(run.bytes) + from, count, widths, maxWidth, metrics, scan,
                 placer);
}

std::pair<RunEnd, std::int32_t> ScanRun(const YTextRunCursor& run, std::int32_t maxWidth, const LineMetrics& metrics,
                                        LineScan& scan) {
  GlyphPen<false> none;
  const RunWidths<false> widths(run);
  if (!run.peeked) return ScanRun(&run.single, 1, widths, maxWidth, metrics, scan, none);
  if (!IsPlain(run)) return ScanRun(run.run, 0, widths, maxWidth, metrics, scan, none);
  // The common font: the loop without the checks for the others.
  return ScanRun(run.run, 0, RunWidths<true>(run), maxWidth, metrics, scan, none);
}

std::pair<RunEnd, std::int32_t> ScanRun(const YTextRunCursor& run, std::int32_t maxWidth, const LineMetrics& metrics,
                                        LineScan& scan, NoPlacer&) {
  return ScanRun(run, maxWidth, metrics, scan);
}

// The line's first run, placed as far as the placer's capacity while it is measured, then
// measured on.
template <class Widths>
std::pair<RunEnd, std::int32_t> PlaceRun(const YTextRunCursor& run, const Widths& widths, std::int32_t maxWidth,
                                         const LineMetrics& metrics, LineScan& scan, LinePlacer& placer) {
  placer.ascent = metrics.ascent;
  placer.pen.lineHeight = metrics.lineHeight;
  placer.pen.baseline = metrics.ascent - run.font->BaselineShift;
  YTextSource::Run prefix = run.run;
  prefix.count = std::min(prefix.count, placer.capacity);
  const auto placed = ScanRun(prefix, 0, widths, maxWidth, metrics, scan, placer.pen);
  placer.items = scan.items;
  placer.width = scan.width;
  if (placed.first != RunEnd::Read || prefix.count == run.run.count) return placed;
  GlyphPen<false> none;
  const auto rest = ScanRun(run.run, prefix.count, widths, maxWidth, metrics, scan, none);
  return {rest.first, prefix.count + rest.second};
}

// Fonts without a face leave their runs to the walk, whose cells of no width they are.
std::pair<RunEnd, std::int32_t> ScanRun(const YTextRunCursor& run, std::int32_t maxWidth, const LineMetrics& metrics,
                                        LineScan& scan, LinePlacer& placer) {
  const bool places = placer.open && placer.capacity > 0 && run.peeked && run.face != nullptr;
  placer.open = false;
  if (!places) return ScanRun(run, maxWidth, metrics, scan);
  if (IsPlain(run)) return PlaceRun(run, RunWidths<true>(run), maxWidth, metrics, scan, placer);
  return PlaceRun(run, RunWidths<false>(run), maxWidth, metrics, scan, placer);
}

// A line walked just after the line before may start in the rest of the run that line ended in,
// read again without asking the source; lines measured apart never do.
bool StartsInRest(const YTextLayout&, const NoPlacer&) { return false; }
bool StartsInRest(const YTextLayout& layout, const LinePlacer& placer) { return layout.RestStart == placer.lineStart; }

std::int32_t LineStartOf(const NoPlacer&) { return 0; }
std::int32_t LineStartOf(const LinePlacer& placer) { return placer.lineStart; }

// A line that ends in its first run leaves the run's rest to the next line.
void KeepRest(YTextLayout&, const NoPlacer&, const YTextRunCursor&) {}
void KeepRest(YTextLayout& layout, const LinePlacer& placer, const YTextRunCursor& run) {
  const std::int32_t consumed = layout.Line.Consumed;
  if (!run.peeked || consumed >= run.run.count) return;
  if (&run != &layout.Rest) layout.Rest = run;
  YTextSource::Run& rest = layout.Rest.run;
  if (rest.units != nullptr) {
    rest.units += consumed;
  } else {
    rest.bytes += consumed;
  }
  rest.count -= consumed;
  layout.RestStart = placer.lineStart + consumed;
}

template <class Placer>
void MeasureLineOf(YTextLayout& layout, std::int32_t maxWidth, Placer& placer) {
  ResetLine(layout);
  YTextSource& source = *layout.Source;
  YMeasuredLine& line = layout.Line;
  LineScan scan;
  LineMetrics metrics;
  // Ends at the last break, or just before the item that does not fit.
  auto overflow = [&] {
    line.SpaceCount = scan.spaces;
    if (scan.breakCount > 0) {
      SetMetrics(layout, scan.breakWidth, scan.breakMetrics);
      --line.SpaceCount;
      EndLine(layout, scan.breakCount - 1, scan.breakCount);
    } else {
      SetMetrics(layout, scan.width, metrics);
      EndLine(layout, scan.items, scan.items);
    }
  };
  // Read from the rest of the last line's run, the source stands anywhere until the run is out.
  bool inRest = StartsInRest(layout, placer);
  bool first = true;
  while (inRest || !source.IsEnd()) {
    if (!inRest && !source.IsCharacter()) {
      if constexpr (Placer::kPlaces) placer.open = false;
      first = false;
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
    // The rest is read where it is kept, not through a copy that waits on the stores that kept it.
    YTextRunCursor started;
    if (!inRest) started.Start(source);
    YTextRunCursor& run = inRest ? layout.Rest : started;
    metrics.Merge(run.face, run.font);
    const auto [end, read] = ScanRun(run, maxWidth, metrics, scan, placer);
    if (end == RunEnd::Read) {
      if (inRest) source.SetPosition(LineStartOf(placer) + read);
      run.Consume(source, inRest ? 0 : read);
      inRest = first = false;
      continue;
    }
    if (end == RunEnd::Overflow) {
      overflow();
    } else {
      SetMetrics(layout, scan.width, metrics);
      line.EndedByNewline = true;
      line.SpaceCount = scan.spaces - 1;
      EndLine(layout, scan.items, scan.items + 1);
    }
    if (first) KeepRest(layout, placer, run);
    if (!inRest) run.Consume(source, read);
    return;
  }
  SetMetrics(layout, scan.width, metrics);
  line.SpaceCount = scan.spaces;
  line.EndOfText = line.EndedByNewline = true;
  EndLine(layout, scan.items, scan.items);
}

}  // namespace

void YTextLayout::MeasureLine(std::int32_t maxWidth) {
  NoPlacer none;
  MeasureLineOf(*this, maxWidth, none);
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
  layout.Line = YMeasuredLine{};
  layout.Remainder = layout.Extra = 0;
  layout.Rect = rect;
  layout.Flags = flags;
  layout.KeptLines = 0;
  layout.Counted = false;
  layout.Width = rect.right - rect.left + 1;
  layout.Height = rect.bottom - rect.top + 1;
  if ((flags & kLayoutSingleLine) != 0) {
    // The one line is measured apart, broken only at a line feed; the walk takes it as kept.
    source->SetPosition(0);
    layout.MeasureSingleLine();
    layout.KeptLine[0] = layout.Line;
    layout.KeptLines = 1;
    layout.Counted = true;
    layout.Lines = 1;
    layout.TotalHeight = layout.Line.LineHeight;
    layout.Widest = layout.Line.Width;
    layout.Line = YMeasuredLine{};
  }
  std::int32_t offset = 0;
  if ((flags & kLayoutVerticalCentre) != 0) {
    offset = (layout.Height - layout.GetTotalHeight()) / 2;
  } else if ((flags & kLayoutBottom) != 0) {
    offset = layout.Height - layout.GetTotalHeight();
  }
  layout.LineY = rect.top + std::max(offset, 0);
  layout.Position = 0;
  layout.LineIndex = -1;
  layout.LastLinePlaced = 0;
  layout.RestStart = -1;
}

void YTextLayout::CountLines() {
  // Measuring moves the line's state, which a walk before its first line does not hold yet.
  const YMeasuredLine walked = Line;
  const std::int32_t extra = Extra;
  Counted = true;
  Lines = TotalHeight = Widest = 0;
  KeptLines = 0;
  std::int32_t position = 0, lastAdvance = 0, lastHeight = 0;
  for (;;) {
    Source->SetPosition(position);
    MeasureLine(Width);
    if (Line.Consumed == 0) break;
    if (KeptLines < kKeptLineCapacity) KeptLine[KeptLines++] = Line;
    position += Line.Consumed;
    ++Lines;
    TotalHeight += Line.LineAdvance;
    Widest = std::max(Widest, Line.Width);
    lastAdvance = Line.LineAdvance;
    lastHeight = Line.LineHeight;
  }
  TotalHeight += lastHeight - lastAdvance;
  Line = walked;
  Extra = extra;
}

std::int32_t YTextLayout::GetLines() {
  if (!Counted) CountLines();
  return Lines;
}

std::int32_t YTextLayout::GetTotalHeight() {
  if (!Counted) CountLines();
  return TotalHeight;
}

std::int32_t YTextLayout::GetWidest() {
  if (!Counted) CountLines();
  return Widest;
}

namespace {

// The items that measuring a line placed, moved where the line's metrics and alignment put them,
// and the walk moved on past them; returns the placements that belong to the line.
std::int32_t TakePlaced(YTextLayout& layout, const LinePlacer& placer, std::int32_t lineStart) {
  YMeasuredLine& line = layout.Line;
  // A line that overflows ends at a break character: what was placed past it is the next line's.
  const std::int32_t count =
      static_cast<std::int32_t>((line.ItemsLeft >= placer.items ? placer.pen.next : placer.pen.atBreak) - placer.placements);
  const std::int32_t dx = layout.PenX - placer.pen.left;
  const std::int32_t dy = line.Ascent - placer.ascent;
  if (dx != 0 || dy != 0 || line.LineHeight != placer.pen.lineHeight) {
    for (std::int32_t i = 0; i < count; ++i) {
      YGlyphPlacement& placement = placer.placements[i];
      placement.GlyphX += dx;
      placement.GlyphY += dy;
      placement.Cell.left += dx;
      placement.Cell.right += dx;
      placement.Cell.bottom = placement.Cell.top + line.LineHeight - 1;
    }
  }
  if (line.ItemsLeft <= placer.items) {
    // Nothing is left to read of the line: the next line's start moves the source.
    line.ItemsLeft = 0;
    layout.LastLinePlaced = count;
  } else {
    // The rest of the line is walked from the first item the run did not place.
    line.ItemsLeft -= placer.items;
    layout.Source->SetPosition(lineStart + placer.items);
    layout.PenX += placer.width;
    layout.PenY = placer.pen.y;
  }
  layout.CurrentGlyph = nullptr;
  return count;
}

}  // namespace

std::int32_t YTextLayout::StartLine(YGlyphPlacement* placements, std::int32_t capacity) {
  LineRun = {};
  Extra = 0;
  const std::int32_t lineStart = Position;
  if (RestStart != lineStart) Source->SetPosition(lineStart);
  const bool singleLine = (Flags & kLayoutSingleLine) != 0;
  const std::uint8_t alignment = Flags & kLayoutJustify;
  // A justified line's items move by the line's share of its spaces: placed once it is measured.
  // The placing scan's pen runs to the rectangle's right edge plus one, which must be a number.
  LinePlacer placer;
  placer.placements = placer.pen.next = placer.pen.atBreak = placements;
  placer.capacity = alignment != kLayoutJustify && Rect.right < INT32_MAX ? capacity : 0;
  placer.pen.left = Rect.left;
  placer.pen.y = LineY;
  placer.lineStart = lineStart;
  if (LineIndex < KeptLines) {
    // As measuring the kept line left it.
    Line = KeptLine[LineIndex];
  } else if (singleLine) {
    Line = YMeasuredLine{};
  } else {
    MeasureLineOf(*this, Width, placer);
  }
  if (Line.Consumed == 0) return 0;
  Position += Line.Consumed;
  PenY = LineY;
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
  LineY += Line.LineAdvance;
  if (placer.items > 0) return TakePlaced(*this, placer, lineStart);
  // The walk reads the line's items from its start.
  Source->SetPosition(lineStart);
  return 0;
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
  std::int32_t advance = (glyph.AdvanceX + pen.letterSpacing) / 64;
  if (Sharing && pen.sharing && IsSpace(code) && layout.Line.SpaceCount > 0) {
    advance += ShareOfSpace(layout);
    pen.sharing = layout.Remainder != 0;
  }
  WritePlacement(placement, glyph, pen.x, advance, PenRows(pen.y, pen.baseline, pen.lineHeight));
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

// Starts the next line unless the walk is over: the text ended on the last line, or the next line
// starts below the rectangle. Returns what measuring it placed, -1 at the end.
std::int32_t StartNextLine(YTextLayout& layout, YGlyphPlacement* placements, std::int32_t capacity) {
  if (layout.LineIndex >= 0 && (layout.Line.Consumed == 0 || layout.LineY > layout.Rect.bottom)) return -1;
  ++layout.LineIndex;
  return layout.StartLine(placements, capacity);
}

// Any next item: the line's checks, objects, control characters, glyphs still to load, and the
// next lines. Kept out of NextGlyph, whose common path would otherwise pay for this one's frame.
[[gnu::noinline]] bool NextItem(YTextLayout& layout, YGlyphPlacement& placement) {
  for (;;) {
    if (layout.Line.ItemsLeft > 0 && layout.LineRun.HasNext()) {
      --layout.Line.ItemsLeft;
      if (PlaceCharacter(layout, layout.LineRun[layout.LineRun.next++], placement)) return true;
      continue;
    }
    if (layout.NextGlyphInLine(placement)) return true;
    if (StartNextLine(layout, nullptr, 0) < 0) return false;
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

std::int32_t YTextLayout::NextGlyphs(YGlyphPlacement* placements, std::int32_t capacity, bool wholeLines) {
  std::int32_t count = 0;
  while (count < capacity) {
    count += PlaceLoadedRun(*this, placements + count, capacity - count);
    if (count == capacity) break;
    if (Line.ItemsLeft <= 0) {
      if (wholeLines && count > 0 && capacity - count < LastLinePlaced + LastLinePlaced / 4 + 4) break;
      // The line's items are all out: the next line places what it can while it is measured.
      const std::int32_t placed = StartNextLine(*this, placements + count, capacity - count);
      if (placed < 0) break;
      count += placed;
      continue;
    }
    if (!NextGlyph(placements[count])) break;
    ++count;
  }
  return count;
}

std::int32_t YTextLayout::MeasureHeight(YTextSource* source, std::int32_t width, std::int32_t* widest, std::uint8_t flags) {
  YTextLayout layout;
  Begin(layout, YRect{0, 0, width - 1, kUnlimited + 1}, source, flags);
  if (widest != nullptr) *widest = layout.GetWidest();
  return layout.GetTotalHeight();
}

std::int32_t YTextSource::MeasureWidth(std::uint8_t flags) {
  if ((flags & kLayoutSingleLine) == 0) return GetMaxWordWidth();
  YTextLayout layout;
  YTextLayout::Begin(layout, YRect{0, 0, kUnlimited, kUnlimited}, this, flags);
  return layout.GetWidest();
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
    return layout.GetWidest();
  }
  std::int32_t lower = GetMaxWordWidth();
  YTextLayout::Begin(layout, YRect{0, 0, kUnlimited, kUnlimited + 1}, this, 0);
  std::int32_t upper = layout.GetWidest();
  while (upper - lower > 1) {
    const std::int32_t middle = lower + (upper - lower) / 2;
    YTextLayout::Begin(layout, YRect{0, 0, middle - 1, kUnlimited + 1}, this, 0);
    if (layout.GetTotalHeight() > height) {
      lower = middle;
    } else {
      upper = layout.GetWidest();
    }
  }
  return upper;
}
