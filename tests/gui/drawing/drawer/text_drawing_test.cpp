#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/Diagnostics.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "tests/gui/drawing/drawer/BlitTestSupport.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StringPrinting.h"

namespace text_drawing_test {

namespace {

constexpr std::uint32_t kBackground = 0x4DFFFFFF;
// Copy with it leaves every glyph pixel's coverage in the alpha byte over rgb (1, 2, 3).
constexpr std::uint32_t kProbe = 0xFF010203;
constexpr std::int32_t kAdvance = 6;
constexpr std::int32_t kMaskWidth = 5;
constexpr std::int32_t kMaskHeight = 7;

// A face without a file: printable characters advance 6 px, letters carry a 5 x 7 mask whose
// bytes tell the letter and the position apart, placed with its top on the line's top (top
// bearing = ascent 8). Blanks have no mask.
class SyntheticFont : public YFont {
 public:
  explicit SyntheticFont(std::int32_t lineHeight = 12) {
    auto* face = new YFontFace();
    face->Ascent = 8;
    face->Descent = lineHeight - 8;
    face->LineHeight = lineHeight;
    for (char16_t c = 32; c < 127; ++c) Define(*face, c);
    Define(*face, u'\t');
    SetFace(face);
  }

  static std::uint8_t Coverage(char16_t character, std::int32_t x, std::int32_t y) {
    // 0 in the first column: Copy writes coverage 0 as well.
    return x == 0 ? 0 : static_cast<std::uint8_t>(character * 3 + y * kMaskWidth + x);
  }

 private:
  static void Define(YFontFace& face, char16_t character) {
    YGlyph& glyph = face.DefineGlyph(character);
    glyph.GlyphIndex = character;
    glyph.AdvanceX = kAdvance * 64;
    if (character == u' ' || character == u'\t') return;
    glyph.Top = 8;
    glyph.Mask = std::make_unique<YAlphaMask>();
    glyph.Mask->SetSize(YSize{kMaskWidth, kMaskHeight});
    for (std::int32_t y = 0; y < kMaskHeight; ++y) {
      for (std::int32_t x = 0; x < kMaskWidth; ++x)
        YAlphaMaskWriter(*glyph.Mask).Coverage()[y * kMaskWidth + x] = Coverage(character, x, y);
    }
  }
};

// A bitmap holding the probe's picture of glyphs at the given top-left corners.
struct PlacedGlyph {
  char16_t character;
  std::int32_t x, y;
};
void PaintExpected(YBitmap& bitmap, const std::vector<PlacedGlyph>& glyphs) {
  const std::int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
  bitmap.Fill(kBackground);
  for (const PlacedGlyph& g : glyphs) {
    for (std::int32_t y = 0; y < kMaskHeight; ++y) {
      for (std::int32_t x = 0; x < kMaskWidth; ++x) {
        if (g.x + x < 0 || g.x + x >= width || g.y + y < 0 || g.y + y >= height) continue;
        bitmap.SetPixel(g.x + x, g.y + y, static_cast<std::uint32_t>(SyntheticFont::Coverage(g.character, x, y)) << 24 | 0x010203);
      }
    }
  }
}

struct LayoutRow {
  const char* name;
  const char* text;
  YRect rect;
  std::uint8_t flags;
  std::vector<PlacedGlyph> glyphs;
};

class TextLayoutPixels : public testing::TestWithParam<LayoutRow> {};

// The glyph kernel paints each glyph's whole mask where the layout places it, and nothing else.
TEST_P(TextLayoutPixels, GlyphsLandWhereTheLayoutRulesPlaceThem) {
  const LayoutRow& row = GetParam();
  SyntheticFont font;
  YBitmap bitmap(YSize{48, 56});
  bitmap.Fill(kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  drawer.AlignedTextOut(&font, row.rect, YString::FromLatin1(row.text), row.flags, kProbe, kPaintCopy);
  YBitmap expected(YSize{48, 56});
  PaintExpected(expected, row.glyphs);
  const std::int64_t difference = FirstDifference(bitmap, expected);
  EXPECT_EQ(difference, -1) << "first differing pixel " << difference % 48 << ',' << difference / 48;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutPixels,
    testing::Values(
        // One line centred both ways: (40 - 18 + 1) >> 1 = 11 across, (20 - 12) / 2 = 4 down.
        LayoutRow{"OneLineCentredBothWays", "ABC", {0, 0, 39, 19}, 0x19, {{'A', 11, 4}, {'B', 17, 4}, {'C', 23, 4}}},
        // Three wrapped lines of 12 px in 20: each centred at (20 - 12 + 1) >> 1 = 4, the block at
        // (50 - 36) / 2 = 7.
        LayoutRow{"WrappedBlockCentred", "AB CD EF", {0, 0, 19, 49}, 0x09,
                  {{'A', 4, 7}, {'B', 10, 7}, {'C', 4, 19}, {'D', 10, 19}, {'E', 4, 31}, {'F', 10, 31}}},
        // 24 px in a 13 px box: (-11 + 1) >> 1 = -5, so the line starts at 15; only the clip cuts.
        LayoutRow{"WiderThanTheBox", "ABCD", {20, 0, 32, 11}, 0x11, {{'A', 15, 0}, {'B', 21, 0}, {'C', 27, 0}, {'D', 33, 0}}},
        // Three lines (36 px) in a 20 px box start at its top, centred or at the bottom.
        LayoutRow{"TallerBlockCentredStartsAtTop", "AB CD EF", {0, 2, 19, 21}, 0x08,
                  {{'A', 0, 2}, {'B', 6, 2}, {'C', 0, 14}, {'D', 6, 14}}},
        LayoutRow{"TallerBlockAtBottomStartsAtTop", "AB CD EF", {0, 2, 19, 21}, 0x04,
                  {{'A', 0, 2}, {'B', 6, 2}, {'C', 0, 14}, {'D', 6, 14}}},
        LayoutRow{"OneLineEndsAtTheLineFeed", "AB\nCD", {0, 0, 47, 40}, 0x10, {{'A', 0, 0}, {'B', 6, 0}}},
        LayoutRow{"LineFeedBreaksWrappedText", "AB\nCD", {0, 0, 47, 40}, 0x02, {{'A', 36, 0}, {'B', 42, 0}, {'C', 36, 12}, {'D', 42, 12}}},
        // 30 px in 33: no extra per gap, a remainder of 3 over the two blanks, 1 then 2; the last
        // line is not spread.
        LayoutRow{"JustifySpreadsTheRemainderOverBlanks", "A B C D", {0, 0, 32, 49}, 0x03,
                  {{'A', 0, 0}, {'B', 13, 0}, {'C', 27, 0}, {'D', 0, 12}}},
        LayoutRow{"RightAligned", "AB", {0, 0, 29, 11}, 0x02, {{'A', 18, 0}, {'B', 24, 0}}},
        LayoutRow{"EmptyText", "", {0, 0, 47, 40}, 0x00, {}},
        LayoutRow{"BlanksAndControlsOnly", "  \t \x01\n ", {0, 0, 47, 40}, 0x00, {}},
        // Narrower than one glyph's advance: the layout ends before it.
        LayoutRow{"NarrowerThanAGlyph", "AB", {0, 0, 4, 40}, 0x00, {}}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

// Logs what the drawer's shared entry hands the virtual text operation, from its own origin.
struct TextRecorder : RecordingDrawer {
  TextRecorder(YPoint at, std::uint8_t strength) {
    origin = at;
    SetTextShadowStrength(strength);
  }
};

struct ShadowRow {
  const char* name;
  std::int32_t lineHeight;
  std::uint32_t color;
  std::uint8_t strength;
  std::vector<std::string> calls;
};

class TextShadow : public testing::TestWithParam<ShadowRow> {};

TEST_P(TextShadow, ShadowPassThenTextPass) {
  const ShadowRow& row = GetParam();
  SyntheticFont font(row.lineHeight);
  TextRecorder drawer(YPoint{5, 7}, row.strength);
  const YRect rect{10, 20, 109, 39};
  drawer.AlignedTextOut(&font, rect, YString("Hi"), 0x19, row.color, kPaintAlphaBlend);
  EXPECT_EQ(drawer.calls, row.calls);
  EXPECT_EQ(rect, (YRect{10, 20, 109, 39}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextShadow,
    testing::Values(
        ShadowRow{"LineHeight10HasNone", 10, 0xFF102030, 255, {"AlignedTextOut (15,27,114,46) \"Hi\" 25 0xff102030 1"}},
        ShadowRow{"LineHeight11InvertedAtPlusOne", 11, 0xFF102030, 255,
                  {"AlignedTextOut (16,28,115,47) \"Hi\" 25 0xffefdfcf 1",
                   "AlignedTextOut (15,27,114,46) \"Hi\" 25 0xff102030 1"}},
        ShadowRow{"StrengthOneAtAlpha255GivesAlphaOne", 11, 0xFFFFFFFF, 1,
                  {"AlignedTextOut (16,28,115,47) \"Hi\" 25 0x1000000 1",
                   "AlignedTextOut (15,27,114,46) \"Hi\" 25 0xffffffff 1"}},
        ShadowRow{"StrengthOneAtAlpha7FGivesNone", 11, 0x7F000000, 1, {"AlignedTextOut (15,27,114,46) \"Hi\" 25 0x7f000000 1"}},
        ShadowRow{"BlackTextWhiteShadowAtHalfStrength", 20, 0x80000000, 128,
                  {"AlignedTextOut (16,28,115,47) \"Hi\" 25 0x40ffffff 1",
                   "AlignedTextOut (15,27,114,46) \"Hi\" 25 0x80000000 1"}},
        ShadowRow{"StrengthZeroHasNone", 30, 0xFF000000, 0, {"AlignedTextOut (15,27,114,46) \"Hi\" 25 0xff000000 1"}},
        ShadowRow{"TransparentColourDrawsNothing", 30, 0x00FFFFFF, 255, {}}),
    [](const testing::TestParamInfo<ShadowRow>& info) { return std::string(info.param.name); });

TEST(TextShadow, FontWithoutFaceDrawsNothingAndTheOriginWraps) {
  TextRecorder drawer(YPoint{INT32_MAX, 1}, 255);
  YFont faceless;
  drawer.AlignedTextOut(&faceless, YRect{0, 0, 9, 9}, YString("x"), 0, 0xFF000000, kPaintAlphaBlend);
  drawer.AlignedTextOut(nullptr, YRect{0, 0, 9, 9}, YString("x"), 0, 0xFF000000, kPaintAlphaBlend);
  EXPECT_TRUE(drawer.calls.empty());
  SyntheticFont font(10);
  drawer.AlignedTextOut(&font, YRect{1, 0, 2, 0}, YString("x"), 0, 0xFF000000, kPaintAlphaBlend);
  EXPECT_EQ(drawer.calls, std::vector<std::string>{"AlignedTextOut (-2147483648,1,-2147483647,1) \"x\" 0 0xff000000 1"});
}

std::vector<std::string> logged;
void Record(const YString& text) { logged.push_back(Printable(text)); }

// A shadow pass that fails leaves the text pass to run; the failure is logged under the entry.
TEST(TextShadow, FailingShadowPassDoesNotStopTheText) {
  struct FailingOnce : TextRecorder {
    FailingOnce() : TextRecorder(YPoint{0, 0}, 255) {}
    bool failed = false;
    void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t flags,
                        std::uint32_t color, std::int32_t mode) override {
      if (!failed) {
        failed = true;
        throw std::runtime_error("shadow");
      }
      RecordingDrawer::AlignedTextOut(font, rect, text, flags, color, mode);
    }
    using TextRecorder::AlignedTextOut;
  };
  logged.clear();
  const YDiagnosticSink previous = SetDiagnosticSink(Record);
  SyntheticFont font;
  FailingOnce drawer;
  drawer.AlignedTextOut(&font, YRect{0, 0, 9, 9}, YString("x"), 0, 0xFF000000, kPaintAlphaBlend);
  SetDiagnosticSink(previous);
  EXPECT_EQ(drawer.calls, std::vector<std::string>{"AlignedTextOut (0,0,9,9) \"x\" 0 0xff000000 1"});
  EXPECT_EQ(logged, std::vector<std::string>{"SYSTEM EXCEPTION! YDrawer::AlignedTextOut"});
}

// Through the bitmap drawer the shadow lies under the text, one pixel right and down.
TEST(TextShadow, PaintedUnderTheTextInTheInvertedColour) {
  SyntheticFont font(11);
  YBitmap bitmap(YSize{20, 16});
  bitmap.Fill(kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  drawer.SetTextShadowStrength(255);
  drawer.AlignedTextOut(&font, YRect{2, 3, 19, 15}, YString("A"), 0, 0xFF102030, kPaintCopy);
  // The text's mask covers (2..6, 3..9); the shadow's reaches one column and one row further.
  EXPECT_EQ(bitmap.GetPixel(4, 5), static_cast<std::uint32_t>(SyntheticFont::Coverage('A', 2, 2)) << 24 | 0x102030);
  EXPECT_EQ(bitmap.GetPixel(7, 5), static_cast<std::uint32_t>(SyntheticFont::Coverage('A', 4, 1)) << 24 | 0xEFDFCF);
  EXPECT_EQ(bitmap.GetPixel(5, 10), static_cast<std::uint32_t>(SyntheticFont::Coverage('A', 2, 6)) << 24 | 0xEFDFCF);
  EXPECT_EQ(bitmap.GetPixel(8, 5), kBackground);
  EXPECT_EQ(bitmap.GetPixel(2, 10), kBackground);
}

// Every mode draws a glyph exactly as AlphaMask of its mask in that mode does; modes outside 1 to
// 26 and a transparent colour draw nothing.
TEST(BitmapText, GlyphsBlendAsTheirMasksInEveryMode) {
  SyntheticFont font;
  const YAlphaMask& a = *font.GetFace()->GetGlyph(u'A')->Mask;
  const YAlphaMask& b = *font.GetFace()->GetGlyph(u'B')->Mask;
  for (std::int32_t mode = -1; mode <= 27; ++mode) {
    for (const std::uint32_t color : {0xFF3080E0u, 0x80F0A020u, 0x00FFFFFFu}) {
      YBitmap text(YSize{16, 10});
      FillWithEdgeAlphas(text, static_cast<std::uint32_t>(mode + 10));
      YBitmap masks(text);
      YDrawerToYBitmap textDrawer(nullptr, nullptr, &text);
      YDrawerToYBitmap maskDrawer(nullptr, nullptr, &masks);
      textDrawer.SetClipRect(YRect{1, 1, 14, 8});
      maskDrawer.SetClipRect(YRect{1, 1, 14, 8});
      // Glyphs overlap by one column: the second is painted over the first.
      font.LetterSpacing = -64;
      textDrawer.AlignedTextOut(&font, YRect{0, 2, 15, 9}, YString("AB"), 0, color, mode);
      if ((color >> 24) != 0) {
        maskDrawer.AlphaMask(YRect{0, 2, 4, 8}, a, YPoint{0, 0}, color, mode);
        maskDrawer.AlphaMask(YRect{5, 2, 9, 8}, b, YPoint{0, 0}, color, mode);
      }
      ASSERT_EQ(FirstDifference(text, masks), -1) << "mode " << mode << " colour " << std::hex << color;
    }
  }
}

// Extreme rectangles and origins: nothing outside the clip changes and nothing overflows.
TEST(BitmapText, ExtremeRectanglesKeepToTheClip) {
  constexpr std::uint32_t kSentinel = 0xDEADBEEF;
  SyntheticFont font;
  YBitmap bitmap(YSize{32, 24});
  bitmap.Fill(kSentinel);
  YDrawerToYBitmap inner(nullptr, nullptr, &bitmap);
  const YRect clip{8, 8, 23, 15};
  inner.SetClipRect(clip);
  const std::int32_t values[] = {INT32_MIN, -(1 << 30), -1, 0, 9, 1 << 30, INT32_MAX};
  for (const std::int32_t originX : {0, INT32_MAX, INT32_MIN}) {
    YOffsetDrawer drawer(&inner, YPoint{originX, 3}, YSize{});
    drawer.SetTextShadowStrength(255);
    for (const std::int32_t left : values) {
      for (const std::int32_t top : values) {
        for (const std::int32_t right : values) {
          for (const std::int32_t bottom : values) {
            for (const std::uint8_t flags : {0x00, 0x03, 0x09, 0x12, 0x19}) {
              drawer.AlignedTextOut(&font, YRect{left, top, right, bottom}, YString("AB CD\nE"), flags, 0xC0102030,
                                    kPaintOverlay);
            }
          }
        }
      }
    }
  }
  for (std::int32_t y = 0; y < 24; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) {
        ASSERT_EQ(bitmap.GetPixel(x, y), kSentinel) << x << ',' << y;
      }
    }
  }
}

// DejaVu Sans through FreeType, read from the system's font folder.
class DejaVuText : public testing::Test {
 protected:
  void SetUp() override {
    YFont::StartFontEngine();
    ASSERT_TRUE(LoadDejaVuSans(font, 13));
    ASSERT_GT(font.GetFace()->LineHeight, 10);
  }
  void TearDown() override {
    font.Clear();
    YFont::StopFontEngine();
  }

  YFont font;
};

const char* const kParagraph =
    "Kelvory splits the band at 1.2 kHz, gain -3.5 dB; attack 12 ms.\nThe quick brown fox jumps over the lazy dog "
    "QWERTY {[()]} \xE9t\xE9 \xE0 \xFC ber";

// Each glyph lands where NextGlyph says: the text equals its reported masks painted with AlphaMask.
TEST_F(DejaVuText, GlyphsLandWhereTheLayoutSays) {
  const YString text = YString::FromLatin1(kParagraph);
  for (const std::uint8_t flags : {0x00, 0x03, 0x09, 0x12}) {
    for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintAdd}) {
      YBitmap drawn(YSize{180, 90});
      FillWithEdgeAlphas(drawn, flags + 1u);
      YBitmap masks(drawn);
      YBitmap background(drawn);
      YDrawerToYBitmap drawer(nullptr, nullptr, &drawn);
      const YRect box{3, 2, 170, 85};
      drawer.AlignedTextOut(&font, box, text, flags, 0xE0203040, mode);

      YDrawerToYBitmap maskDrawer(nullptr, nullptr, &masks);
      const YString copy(text);
      YStringTextSource source(copy, &font);
      YTextLayout layout;
      YTextLayout::Begin(layout, box, &source, flags);
      YGlyphPlacement glyph;
      std::int32_t glyphs = 0;
      while (layout.NextGlyph(glyph)) {
        if (glyph.Mask == nullptr) continue;
        ++glyphs;
        maskDrawer.AlphaMask(YRect{glyph.GlyphX, glyph.GlyphY, glyph.GlyphX + glyph.Mask->GetWidth() - 1,
                                   glyph.GlyphY + glyph.Mask->GetHeight() - 1},
                             *glyph.Mask, YPoint{0, 0}, 0xE0203040, mode);
      }
      EXPECT_GT(glyphs, 40);
      EXPECT_NE(FirstDifference(drawn, background), -1);
      ASSERT_EQ(FirstDifference(drawn, masks), -1) << "flags " << int{flags} << " mode " << mode;
    }
  }
}

TEST_F(DejaVuText, TiledRepaintEqualsTheWholePaint) {
  const YString text = YString::FromLatin1(kParagraph);
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintOverlay}) {
    ExpectTiledRepaintEqual(120, 60, 90, [&](YDrawer& drawer) {
      drawer.SetTextShadowStrength(200);
      drawer.AlignedTextOut(&font, YRect{-4, 1, 125, 58}, text, 0x01, 0xF0E0D0C0, mode);
    });
  }
}


// Workers that render graph bitmaps draw text at the same time: the first lookups of the shared
// face's glyphs race, and every picture still equals the one drawn alone.
using DejaVuTextThreads = DejaVuText;

TEST_F(DejaVuTextThreads, WorkersDrawWithOneFaceAtOnce) {
  const YString text = YString::FromLatin1(kParagraph);
  constexpr int kWorkers = 4;
  std::vector<std::unique_ptr<YBitmap>> pictures;
  for (int i = 0; i < kWorkers; ++i) {
    pictures.push_back(std::make_unique<YBitmap>(YSize{180, 90}));
    pictures.back()->Fill(0xFF202020);
  }
  std::vector<std::thread> workers;
  for (int i = 0; i < kWorkers; ++i) {
    workers.emplace_back([&, i] {
      YDrawerToYBitmap drawer(nullptr, nullptr, pictures[i].get());
      drawer.AlignedTextOut(&font, YRect{2, 2, 177, 87}, text, 0x03, 0xFFE0E0E0, kPaintAlphaBlend);
    });
  }
  for (std::thread& worker : workers) worker.join();
  YBitmap alone(YSize{180, 90});
  alone.Fill(0xFF202020);
  YDrawerToYBitmap drawer(nullptr, nullptr, &alone);
  drawer.AlignedTextOut(&font, YRect{2, 2, 177, 87}, text, 0x03, 0xFFE0E0E0, kPaintAlphaBlend);
  for (const auto& picture : pictures) EXPECT_EQ(FirstDifference(*picture, alone), -1);
}

}  // namespace

}  // namespace text_drawing_test
