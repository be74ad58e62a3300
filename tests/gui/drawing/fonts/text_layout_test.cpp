/*
 * Checks how text is broken into lines, aligned and placed glyph by glyph, mostly by laying out
 * one text along two routes and comparing the results as strings. A text source feeds YTextLayout:
 * Begin measures the lines, then NextGlyph, NextGlyphs or ForEachGlyph hands out placements while
 * moving the source forward. A walk uses up both the layout and the position of its source, so
 * each route gets a new pair. The fake font's even widths allow exact expected numbers; the real
 * face brings uneven advances and needs the font engine running for as long as its fonts live. The
 * last tests cover the width and fitting calls of the font itself.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/fonts/DejaVuSans.h"
#include "gui/drawing/fonts/FakeFont.h"

namespace {

// One row of the table. The rect's edges are inclusive: {0, 0, 34, 99} is 35 wide, which holds
// three of the fake font's 10-wide cells and not a fourth. The flags are written as raw numbers,
// so 0x12 is single line (0x10) with right alignment (2).
struct LayoutCase {
  const char* name;
  const char* text;
  YRect rect;
  std::uint8_t flags;
  std::int32_t lines;
  std::int32_t totalHeight;
  std::int32_t widest;
  // Each placement's cell as "left+width@top".
  std::vector<std::string> cells;
};

// Uses the layout up: a second call on the same one would find no glyphs left. The width adds 1
// because the right edge belongs to the cell.
std::vector<std::string> Walk(YTextLayout& layout) {
  std::vector<std::string> cells;
  YGlyphPlacement placement;
  while (layout.NextGlyph(placement)) {
    const YRect& cell = placement.Cell;
    cells.push_back(std::to_string(cell.left) + "+" + std::to_string(cell.right - cell.left + 1) + "@" +
                    std::to_string(cell.top));
  }
  return cells;
}

// A text handed out one character at a time, as a source without runs does.
class OneByOneSource final : public YTextSource {
 public:
  OneByOneSource(const YString& text, YFont* font) : inner(text, font) {}
  bool IsEnd() override { return inner.IsEnd(); }
  bool IsCharacter() override { return inner.IsCharacter(); }
  YFont* NextCharacter(char16_t& character) override { return inner.NextCharacter(character); }
  YSize GetObjectSize() override { return inner.GetObjectSize(); }
  void SetPosition(std::int32_t index) override { inner.SetPosition(index); }

 private:
  // Only the character calls are passed on. PeekRun and SkipCharacters keep the base class's
  // behaviour, so the layout does not learn of the runs the inner source could offer.
  YStringTextSource inner;
};

class TextLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTable, LinesAndPlacements) {
  const LayoutCase& row = GetParam();
  FakeFont font;
  // The same answers from the text's bytes, from its UTF-16 units, and one character at a time.
  const YString bytes = YString::Literal(row.text);
  const std::string latin(row.text);
  // Widening char by char is right because the table's texts are ASCII; where char is signed, a
  // byte above 127 would become a different unit.
  const std::u16string wide(latin.begin(), latin.end());
  const YString units = YString::FromUnits(wide.c_str(), std::int32_t(wide.size()));
  ASSERT_TRUE(latin.empty() || !units.IsBorrowed());
  YStringTextSource fromBytes(bytes, &font);
  YStringTextSource fromUnits(units, &font);
  OneByOneSource oneByOne(bytes, &font);
  for (YTextSource* source : std::initializer_list<YTextSource*>{&fromBytes, &fromUnits, &oneByOne}) {
    SCOPED_TRACE(source == &fromBytes ? "bytes" : source == &fromUnits ? "units" : "one by one");
    YTextLayout layout;
    YTextLayout::Begin(layout, row.rect, source, row.flags);
    // A line feed ends a line and does not open another: "ab\n" is one line and "\n\n" two. An
    // empty text has no line, except with the single-line flag, where it counts as one of height
    // 0.
    EXPECT_EQ(layout.GetLines(), row.lines);
    EXPECT_EQ(layout.GetTotalHeight(), row.totalHeight);
    EXPECT_EQ(layout.GetWidest(), row.widest);
    // Fewer lines may be placed than counted. In VerticalCentreOversize three lines of 12 make 36
    // in a rect 20 high, so the text starts at the top; the lines at 0 and 12 are placed, while
    // the one at 24 starts below the bottom edge, 19, and is left out.
    EXPECT_EQ(Walk(layout), row.cells);
  }
}

// Centring rounds up: 20 in a width of 23 leaves 3, and (3 + 1) / 2 puts the line at 2. Right
// alignment may start left of the rect: 25 - 40 = -15. Justifying "a b c" (50) in 53 shares 3
// pixels between two spaces, 1 for the first and 2 for the second, so the line ends exactly at 53;
// the last line keeps its own widths. BottomFits starts at 20 - 12 = 8. The control character's
// literal is split in two because b would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    FakeFace, TextLayoutTable,
    testing::Values(
        LayoutCase{"Empty", "", {0, 0, 99, 99}, 0, 0, 0, 0, {}},
        LayoutCase{"EmptySingleLine", "", {0, 0, 99, 99}, 0x10, 1, 0, 0, {}},
        LayoutCase{"TrailingLineFeed", "ab\n", {0, 0, 99, 99}, 0, 1, 12, 20, {"0+10@0", "10+10@0"}},
        LayoutCase{"TwoLineFeeds", "\n\n", {0, 0, 99, 99}, 0, 2, 24, 0, {}},
        LayoutCase{"EmergencyBreakInWord", "abcdef", {0, 0, 34, 99}, 0, 2, 24, 30,
                   {"0+10@0", "10+10@0", "20+10@0", "0+10@12", "10+10@12", "20+10@12"}},
        LayoutCase{"FirstCharacterTooWide", "ab", {0, 0, 4, 99}, 0, 0, 0, 0, {}},
        LayoutCase{"CentreThreeNarrower", "ab", {0, 0, 22, 99}, 1, 1, 12, 20, {"2+10@0", "12+10@0"}},
        LayoutCase{"RightOverflow", "abcd", {0, 0, 24, 99}, 0x12, 1, 12, 40,
                   {"-15+10@0", "-5+10@0", "5+10@0", "15+10@0"}},
        LayoutCase{"JustifyRemainderOverTwoSpaces", "a b c dddd", {0, 0, 52, 99}, 3, 2, 24, 50,
                   {"0+10@0", "10+11@0", "21+10@0", "31+12@0", "43+10@0", "0+10@12", "10+10@12", "20+10@12",
                    "30+10@12"}},
        LayoutCase{"WordWrapAtSpace", "ab cd", {0, 0, 39, 99}, 0, 2, 24, 20,
                   {"0+10@0", "10+10@0", "0+10@12", "10+10@12"}},
        LayoutCase{"SingleLineCutAtLineFeed", "ab\ncd", {0, 0, 99, 99}, 0x10, 1, 12, 20, {"0+10@0", "10+10@0"}},
        LayoutCase{"VerticalCentreOversize", "ab\ncd\nef", {0, 0, 99, 19}, 8, 3, 36, 20,
                   {"0+10@0", "10+10@0", "0+10@12", "10+10@12"}},
        LayoutCase{"BottomOversize", "ab\ncd\nef", {0, 0, 99, 19}, 4, 3, 36, 20,
                   {"0+10@0", "10+10@0", "0+10@12", "10+10@12"}},
        LayoutCase{"BottomFits", "ab", {0, 0, 99, 19}, 4, 1, 12, 20, {"0+10@8", "10+10@8"}},
        LayoutCase{"ControlCharacterSkipped", "a\x01" "b", {0, 0, 99, 99}, 0, 1, 12, 20, {"0+10@0", "10+10@0"}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A real face's uneven advances: a paragraph read a run at a time lays out as when it is read one
// character at a time, through every alignment, width and font setting.
TEST(TextLayout, RunsLayOutAsCharactersOneByOne) {
  // The inner block makes the font go out of scope before StopFontEngine is called at the end; the
  // other tests with real faces are built the same way.
  YFont::StartFontEngine();
  {
    YFont font;
    ASSERT_TRUE(LoadDejaVuSans(font, 13));
    const YString text("Gain -3.5 dB at 1.2 kHz;\tratio 2:1.\nThe quick brown fox jumps over the lazy dog, "
                       "WAVY glyphs  and\x01 controls. Ende\n\nlast line");
    struct Setting {
      std::int32_t letterSpacing;
      bool upperCase;
    };
    // Letter spacing is in 64ths of a pixel. Values that are not whole pixels, 37 and -20, bring
    // out a difference if a run were rounded as a whole and not character by character.
    for (const Setting setting : {Setting{0, false}, Setting{37, false}, Setting{-20, true}}) {
      font.LetterSpacing = setting.letterSpacing;
      font.UpperCase = setting.upperCase;
      for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutCentre, kLayoutRight, kLayoutJustify,
                                       std::uint8_t(kLayoutSingleLine | kLayoutCentre), kLayoutVerticalCentre}) {
        for (const std::int32_t width : {20, 60, 133, 400}) {
          SCOPED_TRACE(std::to_string(setting.letterSpacing) + " flags " + std::to_string(flags) + " width " +
                       std::to_string(width));
          const YRect rect{3, 2, 3 + width - 1, 300};
          YStringTextSource runs(text, &font);
          OneByOneSource characters(text, &font);
          YTextLayout byRuns, byCharacters;
          YTextLayout::Begin(byRuns, rect, &runs, flags);
          YTextLayout::Begin(byCharacters, rect, &characters, flags);
          EXPECT_EQ(byRuns.GetLines(), byCharacters.GetLines());
          EXPECT_EQ(byRuns.GetTotalHeight(), byCharacters.GetTotalHeight());
          EXPECT_EQ(byRuns.GetWidest(), byCharacters.GetWidest());
          // A placement without a mask is written as "-", so its glyph position is not compared,
          // just its cell.
          auto glyphs = [](YTextLayout& layout) {
            std::vector<std::string> placed;
            YGlyphPlacement placement;
            while (layout.NextGlyph(placement)) {
              const YRect& cell = placement.Cell;
              placed.push_back(std::to_string(cell.left) + "," + std::to_string(cell.top) + "," +
                               std::to_string(cell.right) + " " +
                               (placement.Mask != nullptr ? std::to_string(placement.GlyphX) + "," +
                                                                std::to_string(placement.GlyphY)
                                                          : std::string("-")));
            }
            return placed;
          };
          // Each layout can be walked once, so the run-wise result is kept for both checks.
          const std::vector<std::string> placed = glyphs(byRuns);
          EXPECT_FALSE(placed.empty());
          EXPECT_EQ(placed, glyphs(byCharacters));
        }
      }
    }
  }
  YFont::StopFontEngine();
}

// Characters in their fonts with inline objects between them, read a run of one font at a time.
class MixedSource final : public YTextSource {
 public:
  void AddText(const std::u16string& text, YFont* font) {
    for (const char16_t code : text) items.push_back(Item{code, font, YSize{}, false});
    units += text;
  }
  void AddObject(YSize size) {
    items.push_back(Item{0, nullptr, size, true});
    // A filler unit keeps units and items the same length, so one index serves both. After "ab",
    // an object and "c", the c is at index 3 in each; without the filler PeekRun would point one
    // unit too far for text behind an object.
    units += u'\0';
  }
  bool IsEnd() override { return position >= std::int32_t(items.size()); }
  // Looks at the current item without a range check, so IsEnd must have returned false first;
  // NextCharacter and GetObjectSize rely on the same.
  bool IsCharacter() override { return !items[position].isObject; }
  YFont* NextCharacter(char16_t& character) override {
    character = items[position].code;
    return items[position++].font;
  }
  YSize GetObjectSize() override { return items[position++].size; }
  void SetPosition(std::int32_t index) override { position = index; }
  // Shows the run at the current position without moving. It ends at the first object or change of
  // font: with "ab" in one font and "GH" in another, the run at index 1 is just "b". At the end or
  // on an object the run stays empty. The pointer leads into units, so adding text afterwards can
  // make it invalid.
  void PeekRun(Run& run) override {
    run = {};
    if (IsEnd() || !IsCharacter()) return;
    std::int32_t end = position;
    while (end < std::int32_t(items.size()) && !items[end].isObject && items[end].font == items[position].font) ++end;
    run = {nullptr, units.data() + position, end - position, items[position].font};
  }
  // Moves on by characters already read through PeekRun; count must not go past the end of that
  // run, or objects would be stepped over as if they were text.
  void SkipCharacters(std::int32_t count) override { position += count; }

 private:
  struct Item {
    char16_t code;
    YFont* font;
    YSize size;
    bool isObject;
  };
  std::vector<Item> items;
  std::u16string units;
  std::int32_t position = 0;
};

// Puts what the tests compare into one string: whether it is an object, the cell with its four
// inclusive edges and, if there is a mask, where the glyph goes. A failed comparison then prints
// readable positions.
std::string Described(const YGlyphPlacement& placement) {
  const YRect& cell = placement.Cell;
  std::string text = (placement.IsObject ? "object " : "") + std::to_string(cell.left) + "," +
                     std::to_string(cell.top) + "," + std::to_string(cell.right) + "," + std::to_string(cell.bottom);
  if (placement.Mask != nullptr) text += " mask at " + std::to_string(placement.GlyphX) + "," + std::to_string(placement.GlyphY);
  return text;
}

// Placements handed out a batch at a time are those NextGlyph hands out one by one, whatever the
// batch: through font changes, objects, faceless and upper-case fonts, control characters and
// characters past 255 whose records the walk looks up on its own path. Every batch but the last
// is full.
TEST(TextLayout, BatchesPlaceAsNextGlyphDoes) {
  YFont::StartFontEngine();
  {
    YFont plain, spaced, upper, faceless;
    ASSERT_TRUE(LoadDejaVuSans(plain, 13));
    ASSERT_TRUE(LoadDejaVuSans(spaced, 11));
    ASSERT_TRUE(LoadDejaVuSans(upper, 13));
    spaced.LetterSpacing = 37;
    spaced.BaselineShift = 2;
    upper.UpperCase = true;
    // Builds the same mixed text anew for each layout, since a walk leaves its source at the end.
    // The fonts are held by pointer and must outlive the source.
    const auto source = [&] {
      auto mixed = std::make_unique<MixedSource>();
      mixed->AddText(u"Gain -3.5 dB at 1.2 kHz;\tratio 2:1. The quick brown fox ", &plain);
      mixed->AddObject(YSize{17, 20});
      mixed->AddText(u"jumps  over\x01 the lazy dog, \u20AC 12 \u03A9\u03BC\u03AD\u03B3\u03B1\n", &spaced);
      mixed->AddText(u"wavy glyphs ", &upper);
      mixed->AddText(u"unseen ", &faceless);
      // Wider than the widest rect tried, 400, so this object does not fit on a line at any of the
      // widths.
      mixed->AddObject(YSize{500, 5});
      mixed->AddText(u"\n\nlast line of words", &plain);
      return mixed;
    };
    for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutCentre, kLayoutRight, kLayoutJustify,
                                     std::uint8_t(kLayoutSingleLine | kLayoutCentre), kLayoutVerticalCentre}) {
      for (const std::int32_t width : {20, 60, 133, 400}) {
        const YRect rect{3, 2, 3 + width - 1, 300};
        const auto oneByOne = source();
        YTextLayout expectedLayout;
        YTextLayout::Begin(expectedLayout, rect, oneByOne.get(), flags);
        std::vector<std::string> expected;
        YGlyphPlacement placement;
        while (expectedLayout.NextGlyph(placement)) expected.push_back(Described(placement));
        ASSERT_FALSE(expected.empty());
        for (const std::int32_t capacity : {1, 2, 5, 64}) {
          SCOPED_TRACE("flags " + std::to_string(flags) + " width " + std::to_string(width) + " batch " +
                       std::to_string(capacity));
          const auto batched = source();
          YTextLayout layout;
          YTextLayout::Begin(layout, rect, batched.get(), flags);
          std::vector<std::string> placed;
          std::vector<YGlyphPlacement> batch(capacity);
          // Starts as a full batch so that the first check passes. Each later round then checks
          // the batch before it: with 12 placements and a capacity of 5 the counts are 5, 5, 2 and
          // 0, and the short 2 is accepted because no batch follows it.
          std::int32_t lastCount = capacity;
          while (const std::int32_t count = layout.NextGlyphs(batch.data(), capacity)) {
            EXPECT_EQ(lastCount, capacity);
            lastCount = count;
            for (std::int32_t i = 0; i < count; ++i) placed.push_back(Described(batch[i]));
          }
          EXPECT_EQ(placed, expected);
        }
      }
    }
  }
  YFont::StopFontEngine();
}

// A line placed while it is measured, as batches and ForEachGlyph place it, takes the places of
// the walk item by item, which measures each line before placing it: where a later run's taller
// font or object, the alignment, a shifted baseline, letter spacing or upper case move the
// line's first run, where a batch ends inside a line and where a word is wider than the line.
// The line count, height and widest line are the same asked before the walk as after it.
TEST(TextLayout, LinesPlacedWhileMeasuredLayOutAsTheWalkItemByItem) {
  YFont::StartFontEngine();
  {
    YFont small, tall, shifted, upper;
    ASSERT_TRUE(LoadDejaVuSans(small, 9));
    ASSERT_TRUE(LoadDejaVuSans(tall, 20));
    ASSERT_TRUE(LoadDejaVuSans(shifted, 13));
    ASSERT_TRUE(LoadDejaVuSans(upper, 13));
    shifted.BaselineShift = 3;
    shifted.LetterSpacing = 20;
    upper.UpperCase = true;
    // A text is kept as a function that fills a source, because each route needs an unused source.
    // The functions capture the fonts by reference.
    struct Row {
      const char* name;
      std::function<void(MixedSource&)> fill;
    };
    const Row rows[] = {
        {"small then tall font",
         [&](MixedSource& s) {
           // The small run comes first, and where the taller font lands on the same line, it
           // changes the height of a line whose first glyphs may already have been placed.
           s.AddText(u"ab cd ef ", &small);
           s.AddText(u"GH ij", &tall);
           s.AddText(u" kl mn op qr st uv", &small);
         }},
        {"tall object mid-line",
         [&](MixedSource& s) {
           s.AddText(u"ab cd", &small);
           // At 40 high the object outgrows the 9-size text on both sides of it, so the text
           // before it depends on something read later.
           s.AddObject(YSize{15, 40});
           s.AddText(u" ef gh ij kl mn", &small);
         }},
        {"shifted and spaced first",
         [&](MixedSource& s) {
           s.AddText(u"ab cd ef gh", &shifted);
           s.AddText(u" ij kl mn", &small);
         }},
        {"upper case first",
         [&](MixedSource& s) {
           s.AddText(u"wavy glyphs and more words to wrap", &upper);
           s.AddText(u" then plain ones", &small);
         }},
        {"controls and wide characters",
         [&](MixedSource& s) { s.AddText(u"ab\x01 cd\tef \u20AC\u03A9 gh ij\n\nkl mn op qr", &small); }},
        {"word wider than a line", [&](MixedSource& s) { s.AddText(u"abcdefghijklmnopqrstuvwxyz ab cd", &tall); }},
    };
    const auto described = [](const YGlyphPlacement& placement) { return Described(placement); };
    for (const Row& row : rows) {
      for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutCentre, kLayoutRight, kLayoutJustify, kLayoutBottom,
                                       kLayoutVerticalCentre, std::uint8_t(kLayoutSingleLine | kLayoutCentre)}) {
        for (const std::int32_t width : {25, 60, 133, 400}) {
          SCOPED_TRACE(std::string(row.name) + " flags " + std::to_string(flags) + " width " + std::to_string(width));
          const YRect rect{3, 2, 3 + width - 1, 300};
          MixedSource walked;
          row.fill(walked);
          YTextLayout walk;
          YTextLayout::Begin(walk, rect, &walked, flags);
          const std::int32_t lines = walk.GetLines(), height = walk.GetTotalHeight(), widest = walk.GetWidest();
          std::vector<std::string> expected;
          YGlyphPlacement placement;
          while (walk.NextGlyph(placement)) expected.push_back(described(placement));
          ASSERT_FALSE(expected.empty());
          {
            MixedSource source;
            row.fill(source);
            YTextLayout layout;
            YTextLayout::Begin(layout, rect, &source, flags);
            std::vector<std::string> placed;
            layout.ForEachGlyph([&](const YGlyphPlacement& each) { placed.push_back(described(each)); });
            EXPECT_EQ(placed, expected);
            EXPECT_EQ(layout.GetLines(), lines);
            EXPECT_EQ(layout.GetTotalHeight(), height);
            EXPECT_EQ(layout.GetWidest(), widest);
          }
          // A capacity of 3 makes batches end inside lines, while 300 is more than the longest
          // row's 50 characters and takes a whole text in one call.
          for (const std::int32_t capacity : {3, 40, 300}) {
            SCOPED_TRACE("batch " + std::to_string(capacity));
            MixedSource source;
            row.fill(source);
            YTextLayout layout;
            YTextLayout::Begin(layout, rect, &source, flags);
            std::vector<std::string> placed;
            std::vector<YGlyphPlacement> batch(capacity);
            while (const std::int32_t count = layout.NextGlyphs(batch.data(), capacity)) {
              for (std::int32_t i = 0; i < count; ++i) placed.push_back(described(batch[i]));
            }
            EXPECT_EQ(placed, expected);
          }
        }
      }
    }
  }
  YFont::StopFontEngine();
}

// Letters whose glyphs move the pen a row down (v) or up (^) as they advance.
class SteppingFont final : public FakeFont {
 public:
  SteppingFont() : FakeFont(7) {
    GetFace()->DefineGlyph(u'v').AdvanceY = 1;
    GetFace()->DefineGlyph(u'^').AdvanceY = -1;
  }
};

// Wrapped lines that start in the run the line before ended in, placed while measured, land where
// the walk item by item puts them: within a batch and across batches of any size that the caller
// overwrites, after glyphs that step the pen, with words after a space, a tab or a control
// character, as wide as the line and wider.
TEST(TextLayout, WrappedWordsLayOutAsPlacedOnTheirLine) {
  SteppingFont font;
  std::u16string text;
  // The literal with the control character is split because the e of "eta" is a hex digit and
  // would be taken into the escape.
  const char16_t* const words[] = {u"alpha", u"v^vv", u"b", u"gamma-delta", u"^^v", u"\t", u"epsilon",
                                   u"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", u"zeta\x01" u"eta", u"theta", u"iv"};
  for (std::int32_t i = 0; i < 60; ++i) {
    text += words[i % 11];
    // The separators repeat after 7 and the words after 11, so a word meets different separators:
    // words[3] is followed by a tab at i = 3 and by a space at i = 14. The same pairing would
    // return after 77 steps, more than the 60 taken.
    text += i % 7 == 3 ? u'\t' : u' ';
  }
  const YString string = YString::FromUnits(text.c_str(), std::int32_t(text.size()));
  for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutCentre, kLayoutRight}) {
    for (const std::int32_t width : {40, 97, 280, 300}) {
      const YRect rect{5, 3, 5 + width - 1, 4000};
      YStringTextSource walked(string, &font);
      YTextLayout walk;
      YTextLayout::Begin(walk, rect, &walked, flags);
      std::vector<std::string> expected;
      YGlyphPlacement placement;
      while (walk.NextGlyph(placement)) expected.push_back(Described(placement));
      // Zero is not a batch size; it selects ForEachGlyph for that round.
      for (const std::int32_t capacity : {0, 1, 6, 40, 64, 500}) {
        SCOPED_TRACE("flags " + std::to_string(flags) + " width " + std::to_string(width) + " batch " +
                     std::to_string(capacity));
        YStringTextSource source(string, &font);
        YTextLayout layout;
        YTextLayout::Begin(layout, rect, &source, flags);
        std::vector<std::string> placed;
        if (capacity == 0) {
          layout.ForEachGlyph([&](const YGlyphPlacement& each) { placed.push_back(Described(each)); });
        } else {
          std::vector<YGlyphPlacement> batch(capacity);
          while (const std::int32_t count = layout.NextGlyphs(batch.data(), capacity)) {
            for (std::int32_t i = 0; i < count; ++i) placed.push_back(Described(batch[i]));
            // What the caller does with its batch is its own.
            std::fill(batch.begin(), batch.end(), YGlyphPlacement{true, -7, -7, nullptr, YRect{-7, -7, -7, -7}});
          }
        }
        EXPECT_EQ(placed, expected);
      }
    }
  }
}

// Glyph records loaded while a line is measured, in the middle of a run, give the lines and
// placements of records loaded before: a record's width is taken once and a space whose record
// is loaded then is counted once, for the bytes of a text and for UTF-16 units past 255.
TEST(TextLayout, RecordsLoadedWhileMeasuringLayOutAsLoadedOnes) {
  YFont::StartFontEngine();
  {
    const std::u16string wide = u"Gain -3.5 dB at 1.2 kHz;\tratio 2:1. The quick brown \u20AC 12 \u03A9\u03BC jumps";
    const YString units = YString::FromUnits(wide.c_str(), std::int32_t(wide.size()));
    const YString bytes = YString::Literal("Gain -3.5 dB at 1.2 kHz;\tratio 2:1. The quick brown fox jumps over it");
    // The first string holds the line count, total height and widest line, so a record counted
    // twice while measuring shows up even if the placements agree.
    const auto laidOut = [](const YString& text, YFont& font, std::int32_t width, std::uint8_t flags) {
      YStringTextSource source(text, &font);
      YTextLayout layout;
      YTextLayout::Begin(layout, YRect{3, 2, 3 + width - 1, 300}, &source, flags);
      std::vector<std::string> placed{std::to_string(layout.GetLines()) + " lines " + std::to_string(layout.GetTotalHeight()) +
                                      " high " + std::to_string(layout.GetWidest()) + " wide"};
      layout.ForEachGlyph([&](const YGlyphPlacement& placement) { placed.push_back(Described(placement)); });
      return placed;
    };
    for (const YString* text : {&bytes, &units}) {
      for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutRight, kLayoutJustify, kLayoutSingleLine}) {
        for (const std::int32_t width : {60, 133, 400}) {
          SCOPED_TRACE(std::string(text == &bytes ? "bytes" : "units") + " flags " + std::to_string(flags) +
                       " width " + std::to_string(width));
          // Both fonts are loaded again for each combination, because a layout leaves glyph
          // records behind and fresh must start without them.
          YFont fresh, loaded;
          ASSERT_TRUE(LoadDejaVuSans(fresh, 13));
          ASSERT_TRUE(LoadDejaVuSans(loaded, 13));
          // Run for its side effect: it loads the records of the characters laid out, and the
          // result is dropped.
          laidOut(*text, loaded, width, flags);
          EXPECT_EQ(laidOut(*text, fresh, width, flags), laidOut(*text, loaded, width, flags));
        }
      }
    }
  }
  YFont::StopFontEngine();
}

// A one-by-one source that counts the characters read from it.
class CountingSource final : public YTextSource {
 public:
  CountingSource(const YString& text, YFont* font) : inner(text, font) {}
  bool IsEnd() override { return inner.IsEnd(); }
  bool IsCharacter() override { return inner.IsCharacter(); }
  YFont* NextCharacter(char16_t& character) override {
    ++reads;
    return inner.NextCharacter(character);
  }
  YSize GetObjectSize() override { return inner.GetObjectSize(); }
  void SetPosition(std::int32_t index) override { inner.SetPosition(index); }

  // Counts characters only. The run calls are not forwarded, so characters reach the layout
  // through NextCharacter, where they are counted.
  std::int32_t reads = 0;

 private:
  YStringTextSource inner;
};

// Begin measured every line already: the walk reads each character once, to place it, and does
// not measure its line again.
TEST(TextLayout, WalkReadsEachCharacterOnce) {
  FakeFont font;
  // In a width of 60 this wraps into "ab cd", "ef", "gh ij", "kl mn", "op qr", an empty line, "st"
  // with "uv", and "wx": eight lines.
  const YString text("ab cd ef\ngh ij kl mn op qr\n\nst\x01uv wx");
  for (const std::uint8_t flags : {std::uint8_t{0}, kLayoutCentre, kLayoutJustify}) {
    SCOPED_TRACE(flags);
    CountingSource source(text, &font);
    YTextLayout layout;
    YTextLayout::Begin(layout, YRect{0, 0, 59, 999}, &source, flags);
    ASSERT_EQ(layout.GetLines(), 8);
    // Begin has read the text to measure it; clearing the count leaves just the reads of the walk.
    source.reads = 0;
    // Of 36 characters, 28 are placed: the four spaces at wraps, the three line feeds and the
    // control character get no cell. The reads are therefore held to an upper bound, as some of
    // these may be passed over without being read.
    EXPECT_EQ(Walk(layout).size(), 28u);
    EXPECT_LE(source.reads, text.GetLength());
  }
}

// Past the lines Begin keeps, lines are measured as they are walked; both place alike.
TEST(TextLayout, LinesPastTheKeptOnesLayOutAlike) {
  FakeFont font;
  const std::int32_t lineCount = YTextLayout::kKeptLineCapacity + 44;
  std::string text;
  std::vector<std::string> expected;
  for (std::int32_t line = 0; line < lineCount; ++line) {
    const std::int32_t length = 1 + line % 7;
    // Lengths go from 1 to 7 characters, so the widest line is 70. A line of 1 is centred at (100
    // - 10 + 1) >> 1 = 45 and a line of 7 at 15, which makes a line placed with its neighbour's
    // measurements stand out.
    const std::int32_t left = (100 - 10 * length + 1) >> 1;
    for (std::int32_t k = 0; k < length; ++k) {
      text += char('a' + k);
      expected.push_back(std::to_string(left + 10 * k) + "+10@" + std::to_string(12 * line));
    }
    text += '\n';
  }
  const YString string = YString::FromLatin1(text.c_str());
  YStringTextSource source(string, &font);
  YTextLayout layout;
  YTextLayout::Begin(layout, YRect{0, 0, 99, 12 * lineCount}, &source, kLayoutCentre);
  EXPECT_EQ(layout.GetLines(), lineCount);
  EXPECT_EQ(layout.GetTotalHeight(), 12 * lineCount);
  EXPECT_EQ(layout.GetWidest(), 70);
  EXPECT_EQ(Walk(layout), expected);
}

TEST(TextLayout, ExtentOfTwoLinesIsFirstAdvancePlusSecondHeight) {
  FakeFont font;
  font.LineGap = 3;
  // The gap is added to the first line, 12 + 3, and not after the last one.
  EXPECT_EQ(font.GetTextExtent(YString("abc\nde")), (YSize{30, 15 + 12}));
}

TEST(TextLayout, WidthForHeightNeverBelowWidestWord) {
  FakeFont font;
  const YString text("aaaa b");
  YStringTextSource source(text, &font);
  // Two lines of 12 fit in 24, and the width can shrink to that of "aaaa", 40. Heights of 0 and 12
  // have no room for a second line, so the text needs its full 60.
  EXPECT_EQ(source.GetMaxWordWidth(), 40);
  EXPECT_EQ(source.GetWidthForHeight(24, 0), 40);
  EXPECT_EQ(source.GetWidthForHeight(0, 0), 60);
  EXPECT_EQ(source.GetWidthForHeight(12, 0), 60);
}

TEST(TextLayout, FontWithoutFaceMeasuresNothing) {
  YFont font;
  const YString text("abc");
  YStringTextSource source(text, &font);
  YTextLayout layout;
  YTextLayout::Begin(layout, YRect{0, 0, 99, 99}, &source, 0);
  // The characters may still be handed out, but with no width and no mask, so a caller has to
  // check Mask before drawing.
  EXPECT_EQ(layout.GetWidest(), 0);
  YGlyphPlacement placement;
  while (layout.NextGlyph(placement)) EXPECT_EQ(placement.Mask, nullptr);
  EXPECT_EQ(font.GetTextWidth(text), 0);
}

TEST(FontWidths, FittingAndWordWrapLengths) {
  FakeFont font;
  std::int32_t width = -1;
  EXPECT_EQ(font.GetFittingLength(YString("ab\ncd"), 1000, &width), 2);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(font.GetFittingLength(YString("abcd"), 25, &width), 2);
  EXPECT_EQ(width, 20);
  // The length takes in the space at the break, the width does not: "hello " is 6 characters but
  // 50 wide. A word too long for the width is cut where it stops fitting, 3 characters in 35. A
  // line feed also counts in the wrap length, 3, while the fitting length stops before it, 2.
  EXPECT_EQ(font.GetWordWrapLength(YString("hello world"), 80, &width), 6);
  EXPECT_EQ(width, 50);
  EXPECT_EQ(font.GetWordWrapLength(YString("helloworld"), 35, &width), 3);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(font.GetWordWrapLength(YString("ab\ncd"), 1000, &width), 3);
  EXPECT_EQ(width, 20);
  // Every unit counts with its own glyph; the fake face has none for the line feed.
  font.GetFace()->DefineGlyph(u'\n').AdvanceX = 5 * 64;
  // 10 + 5 + 10: the line feed adds its own advance here and does not end the measuring, unlike in
  // the fitting calls above.
  EXPECT_EQ(font.GetTextWidth(YString("a\nb")), 25);
}

TEST(FontWidths, LetterSpacingAndUpperCase) {
  FakeFont font;
  // The upper-case glyph gets a width unlike the others, so the result shows that "aa" was
  // measured as "AA". Adding before dividing would give 2 * 864 / 64 = 27, not 26.
  font.GetFace()->DefineGlyph(u'A').AdvanceX = 13 * 64;
  font.UpperCase = true;
  font.LetterSpacing = 32;
  // Each character on its own: (13 * 64 + 32) / 64 = 13.
  EXPECT_EQ(font.GetTextWidth(YString("aa")), 26);
}

}  // namespace
