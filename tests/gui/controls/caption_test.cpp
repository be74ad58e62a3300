/*
 * Measures and paints captions with a style of small round metrics and a drawer that writes down
 * each text and mask, so sizes and rectangles can be worked out by hand. Further tests treat the
 * caption as a record: its defaults, copying, clearing, and sharing between references until one
 * of them writes. The last group reads captions from XML attributes and from variants. Rectangles
 * include their right and bottom edges, so (10, 10, 109, 49) is 100 wide and 40 high.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/YCaption.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"
#include "tests/gui/drawing/fonts/FakeFont.h"

namespace caption_test {

namespace {

// Glyphs 7 px wide, lines 12 px high; gaps 3 beside and 2 above, borders 4 and 1.
struct CaptionStyle : YDrawerStyle {
  CaptionStyle() { icon.SetSize({6, 5}); }
  // Only index 9 has an icon; its 6 x 5 size tells it apart from the 10 x 8 masks the tests attach
  // themselves.
  const YAlphaMask* GetIcon(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 9 ? &icon : nullptr;
  }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  // Index 0 gives the text colour and index 2 the pure green that the icon tint is checked
  // against; the alpha of both is full, so the opacity in a result comes from the caption and the
  // paint call.
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFF102030u : index == 1 ? 0x80FFFFFFu : 0xFF00FF00u;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t index) override {
    static constexpr std::int32_t kMetrics[] = {3, 2, 4, 1};
    // In order: gap beside the icon, gap above or below it, horizontal border, vertical border.
    // Other metrics are 0.
    return index >= 0 && index < 4 ? kMetrics[index] : 0;
  }
  // No scaling, so the metrics above are pixels in the expected sizes.
  std::int32_t ScaleX(std::int32_t value) override { return value; }
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }

  FakeFont font{7};
  YAlphaMask icon;
};

// Draws into a bitmap and writes down where texts and masks went.
struct RecordingDrawer : YDrawerToYBitmap {
  // Passes each call on to the bitmap drawer after logging it, so painting takes its normal path.
  RecordingDrawer(CaptionStyle& style, YBitmap& target) : YDrawerToYBitmap(&style, nullptr, &target) {}
  void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t flags,
                      std::uint32_t color, std::int32_t mode) override {
    // Logged whatever the clip is, so an empty list means that the caption never asked for a text.
    texts.push_back({rect, Printable(text), color});
    YDrawerToYBitmap::AlignedTextOut(font, rect, text, flags, color, mode);
  }
  void AlphaMaskByValue(YRect rect, const YAlphaMask& mask, YPoint origin, std::uint32_t color,
                        std::int32_t mode) override {
    masks.push_back({rect, "", color});
    YDrawerToYBitmap::AlphaMaskByValue(rect, mask, origin, color, mode);
  }
  using YDrawer::AlignedTextOut;
  struct Drawn {
    YRect rect;
    std::string text;
    std::uint32_t color;
  };
  std::vector<Drawn> texts;
  std::vector<Drawn> masks;
};

// The drawer refers to the style and the bitmap, so both are declared before it. The bitmap gets
// its size in the constructor body, when the drawer has already been built on it.
struct CaptionFixture : ::testing::Test {
  CaptionFixture() { target.SetSize({200, 100}); }
  std::shared_ptr<YImage> Mask(std::int32_t width, std::int32_t height) {
    auto mask = std::make_shared<YAlphaMask>();
    mask->SetSize({width, height});
    mask->Fill(255);
    return mask;
  }
  CaptionStyle style;
  YBitmap target;
  RecordingDrawer drawer{style, target};
};

YCaptionRef TextCaption(const char* text) { return YCaptionRef(YString::FromLatin1(text), 0x08); }

// Width is the text at 7 px a character plus 4 on each side, height is 12 a line plus 1 above and
// below. "ab cde" gives 6 * 7 + 8 = 50, and its minimal width is the longest word, 3 * 7 + 8 = 29.
TEST_F(CaptionFixture, SizesCountTextIconSpacingAndBorders) {
  struct Case {
    const char* name;
    const char* text;  // null: no text set
    std::int32_t placement;  // -1: no icon
    std::int32_t spacing;
    YSize size;
    std::int32_t height;
    std::int32_t minimalWidth;
  };
  // An icon beside "abc" gives 21 + 3 + 10 + 8 = 42, or 45 with the gap set to 6. Below or above,
  // the width is that of the wider part, 21 + 8 = 29, and the height is 12 + 2 + 8 + 2 = 24.
  // Without content the width is 0 with no borders added, yet the minimal width still counts them
  // and gives 8.
  const Case cases[] = {
      {"cleared", nullptr, -1, 0, {0, 2}, 2, 8},
      {"empty text", "", -1, 0, {0, 14}, 2, 8},
      {"filtered number sign", "a # b", -1, 0, {29, 14}, 14, 15},
      {"two words", "ab cde", -1, 0, {50, 14}, 14, 29},
      {"icon right", "abc", 0, 0, {42, 14}, 14, 42},
      {"icon left, wider gap", "abc", 1, 6, {45, 14}, 14, 45},
      {"icon below", "abc", 2, 0, {29, 24}, 24, 29},
      {"icon above", "abc", 3, 0, {29, 24}, 24, 29},
      {"icon alone", nullptr, 1, 0, {18, 10}, 10, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCaptionRef caption;
    // A null leaves the text unset, which is not the same as setting an empty one: the size is 2
    // high without a text and 14 with an empty one, while GetHeight gives 2 for both.
    if (c.text != nullptr) caption.SetText(YString::FromLatin1(c.text));
    if (c.placement >= 0) {
      caption.Edit().SetIconIndexed(Mask(10, 8), 1);
      caption.Edit().IconPlacement = c.placement;
      caption.Edit().IconSpacing = c.spacing;
    }
    EXPECT_EQ(YCaption::GetSize(caption, drawer), c.size);
    EXPECT_EQ(YCaption::GetHeight(caption, drawer), c.height);
    EXPECT_EQ(YCaption::GetMinimalWidth(caption, drawer), c.minimalWidth);
  }
}

// At width 48 the borders leave 40 px, too few for 63 but enough for a 28 px word, so the text
// takes two lines: 2 * 12 + 2 = 26 high and 28 + 8 = 36 wide. With the icon beside it, width 70
// leaves 70 - 8 - 10 - 3 = 49 px, which wraps as well, and the width used is 28 + 13 + 8 = 49.
TEST_F(CaptionFixture, HeightForWidthWrapsTheTextBesideOrAboveTheIcon) {
  struct Case {
    const char* name;
    const char* text;
    std::uint8_t flags;
    std::int32_t placement;
    std::int32_t width;
    std::int32_t height;
    std::int32_t outWidth;
    std::int32_t widthForHeight;
  };
  // "aaaa bbbb" is 63 px on one line, 28 px per word when wrapped.
  const Case cases[] = {
      {"one line fits", "aaaa bbbb", 0x08, -1, 200, 14, 71, 71},
      {"wraps to two lines", "aaaa bbbb", 0x08, -1, 48, 26, 36, 71},
      {"single line never wraps", "aaaa bbbb", 0x18, -1, 48, 14, 71, 71},
      {"icon beside narrows the text", "aaaa bbbb", 0x08, 1, 70, 26, 49, 84},
      {"icon below adds its height", "aaaa bbbb", 0x08, 2, 200, 24, 71, 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCaptionRef caption(YString::FromLatin1(c.text), c.flags);
    if (c.placement >= 0) {
      caption.Edit().SetIconIndexed(Mask(10, 8), 1);
      caption.Edit().IconPlacement = c.placement;
    }
    // Starts at a value no case expects, so a width that was never written shows.
    std::int32_t outWidth = -1;
    EXPECT_EQ(YCaption::GetHeightForWidth(caption, drawer, c.width, &outWidth), c.height);
    EXPECT_EQ(outWidth, c.outWidth);
    // A height of 14 has room for one line and the borders, so the answer is the unwrapped width:
    // 63 + 8 = 71, or 84 with the icon and its gap beside the text.
    EXPECT_EQ(YCaption::GetWidthForHeight(caption, drawer, 14), c.widthForHeight);
    // The flags 0x08 and 0x18 differ in the bit 0x10, the one that keeps a text on a single line.
    EXPECT_EQ(YCaption::WrapsText(caption, 0), (c.flags & YCaption::kSingleLine) == 0);
  }
}

// For the centred case the box starts at 10 + (100 - 25) / 2 = 47 and 10 + (40 - 14) / 2 = 23.
// Taking off the borders gives a text from (49, 24) to (69, 35).
TEST_F(CaptionFixture, PlacementPutsTheMeasuredBoxInsideTheRectangle) {
  struct Case {
    const char* name;
    std::int32_t placement;
    YRect text;
  };
  // "abc" measures 25 x 14 with borders 2 and 1 in a 100 x 40 rectangle at (10, 10).
  const Case cases[] = {
      {"left,top fills without measuring", 5, {12, 11, 107, 48}},
      {"center,center", 0, {49, 24, 69, 35}},
      {"right,bottom", 10, {87, 37, 107, 48}},
      {"left,center keeps the full width", 1, {12, 24, 107, 35}},
      {"center,top keeps the full height", 4, {49, 11, 69, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCaptionRef caption = TextCaption("abc");
    caption.Edit().SetBorders({2, 1});
    // The drawer is shared by all cases, and the count below is for this case alone.
    drawer.texts.clear();
    YCaption::Paint(caption, drawer, {10, 10, 109, 49}, c.placement);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].rect, c.text);
    EXPECT_EQ(drawer.texts[0].text, "abc");
  }
}

TEST_F(CaptionFixture, PaintSplitsTextAndIconAndScalesOpacities) {
  struct Case {
    std::int32_t placement;
    YRect text;
    YRect icon;
  };
  // Box (4, 1, 95, 38) inside (0, 0, 99, 39); icon 10 x 8, gap 3 beside, 2 above.
  const Case cases[] = {
      {0, {4, 1, 82, 38}, {86, 1, 95, 38}},
      {1, {17, 1, 95, 38}, {4, 1, 13, 38}},
      {2, {4, 1, 95, 28}, {4, 31, 95, 38}},
      {3, {4, 11, 95, 38}, {4, 1, 95, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    YCaptionRef caption = TextCaption("a # b");
    YCaption& own = caption.Edit();
    own.SetIconIndexed(Mask(10, 8), 2);
    own.IconPlacement = c.placement;
    // Multiplies with the opacity of 128 given to Paint; it applies to the text only, which is why
    // the icon comes out twice as opaque.
    own.TextOpacity = 128;
    drawer.texts.clear();
    drawer.masks.clear();
    YCaption::Paint(caption, drawer, {0, 0, 99, 39}, 5, 128);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].rect, c.text);
    // The number sign is filtered when painting too, in step with the measured width.
    EXPECT_EQ(drawer.texts[0].text, "a b");
    // ((((255 + 1) * 128 >> 8) + 1) * 128) >> 8 = 64.
    EXPECT_EQ(drawer.texts[0].color, 0x40102030u);
    ASSERT_EQ(drawer.masks.size(), 1u);
    const YRect& mask = drawer.masks[0].rect;
    // The mask only has to lie within the icon's strip, which is larger than the mask in one
    // direction; where it sits in there is left open.
    EXPECT_GE(mask.left, c.icon.left);
    EXPECT_LE(mask.right, c.icon.right);
    EXPECT_GE(mask.top, c.icon.top);
    EXPECT_LE(mask.bottom, c.icon.bottom);
    // The tint is style colour 2 at (255 + 1) * ((128 + 1) * 255 >> 8) >> 8 = 128.
    EXPECT_EQ(drawer.masks[0].color, 0x8000FF00u);
  }
}

TEST_F(CaptionFixture, AnEmptyClipPaintsNothing) {
  YCaptionRef caption = TextCaption("abc");
  // The clip and the painted rectangle have no pixel in common.
  drawer.SetClipRect({150, 60, 199, 99});
  YCaption::Paint(caption, drawer, {0, 0, 99, 39});
  EXPECT_TRUE(drawer.texts.empty());
  // The clip must come back unchanged although nothing was drawn.
  EXPECT_EQ(drawer.GetClipRect(), (YRect{150, 60, 199, 99}));
}

TEST_F(CaptionFixture, StandardIconsComeFromTheDrawer) {
  YCaptionRef icon = YCaption::FromStdIcon(9, 0);
  YCaptionRef other = YCaption::FromStdIcon(9, 0);
  // Each call makes a caption of its own, with one reference, so editing one cannot alter the
  // other.
  EXPECT_NE(&icon.Get(), &other.Get());
  EXPECT_EQ(icon.GetReferenceCount(), 1);
  EXPECT_EQ(icon.Get().IconKind, YCaption::kStdIcon);
  EXPECT_EQ(icon.Get().ContentFlags, YCaption::kHasIcon);
  EXPECT_TRUE(icon.GetText().IsEmpty());
  // The caption stores only the index; the picture is looked up in the drawer's style when it is
  // needed.
  EXPECT_EQ(icon.GetIcon(drawer), &style.icon);
  EXPECT_EQ(YCaption::GetSize(icon, drawer), (YSize{6 + 8, 5 + 2}));
}

TEST(CaptionRecord, DefaultsAndClearKeepColourAndPlacement) {
  YCaption caption;
  EXPECT_EQ(caption.ContentFlags, 0);
  EXPECT_EQ(caption.Alignment, 0x08);
  EXPECT_EQ(caption.TextOpacity, 255);
  EXPECT_EQ(caption.ColorIndex, 0);
  EXPECT_EQ(caption.TextColor, 0xFFFFFFFFu);
  EXPECT_EQ(caption.FontIndex, -1);
  EXPECT_EQ(caption.IconColorIndex, 1);
  EXPECT_EQ(caption.IconPlacement, YCaption::kIconLeft);
  EXPECT_EQ(caption.ContentPlacement, 5);
  // Colour and placement are set to values other than the defaults, so that a Clear that reset
  // them would be noticed.
  caption.TextColor = 0x12345678;
  caption.ContentPlacement = 10;
  caption.SetText(YString("x"));
  caption.SetStdBitmap(3);
  caption.Clear();
  EXPECT_EQ(caption.ContentFlags, 0);
  EXPECT_TRUE(caption.Text.IsEmpty());
  // The standard bitmap set above had changed the kind, so this shows that Clear puts it back.
  EXPECT_EQ(caption.IconKind, YCaption::kImage);
  EXPECT_EQ(caption.TextColor, 0x12345678u);
  EXPECT_EQ(caption.ContentPlacement, 10);
}

TEST(CaptionRecord, FilterCaptionTextDropsSpacedNumberSigns) {
  // The space, sign and space become one space in a single pass. In "a # # b" the first match uses
  // up the space the second sign would need in front of it, so that sign stays.
  const std::pair<const char*, const char*> cases[] = {
      {"a # b", "a b"}, {"a # # b", "a # b"}, {" # ", " "}, {"a#b", "a#b"}, {"a # b # c", "a b c"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Printable(FilterCaptionText(YString::FromLatin1(in))), out) << in;
}

TEST(CaptionRecord, ATextCallbackSurvivesTheReferenceSetTextOnly) {
  YCaptionRef caption = TextCaption("plain");
  caption.Edit().GetTextCallback = [](const YCaptionRef&, YString& text) { text = YString("called"); };
  // Setting the text through the reference leaves the callback in place, and the callback's text
  // wins. Setting it on the caption itself, as below, removes the callback.
  caption.SetText(YString("other"));
  EXPECT_EQ(Printable(YCaption::GetText(caption)), "called");
  caption.Edit().SetText(YString("own"));
  EXPECT_EQ(Printable(YCaption::GetText(caption)), "own");
}

TEST(CaptionRecord, ChangingASharedCaptionGivesTheWriterItsOwnCopy) {
  YCaptionRef first = TextCaption("Gain");
  YCaptionRef second(first);
  // Copying the reference shares one caption; the copy is made by the first write, which leaves
  // each side with a count of 1.
  EXPECT_EQ(first.GetReferenceCount(), 2);
  second.SetText(YString("Level"));
  EXPECT_EQ(Printable(first.GetText()), "Gain");
  EXPECT_EQ(Printable(second.GetText()), "Level");
  EXPECT_EQ(first.GetReferenceCount(), 1);
  EXPECT_EQ(second.GetReferenceCount(), 1);
}

// Counts its own instances, so a leaked or twice-freed painter shows.
struct CountedPainter : YCaptionPainter {
  // Each constructor adds 1 and the destructor takes it away. The copy constructor has to be
  // written out, as a generated one would not count, and clones would then drive the total below
  // zero.
  CountedPainter() { ++alive; }
  CountedPainter(const CountedPainter&) : YCaptionPainter() { ++alive; }
  ~CountedPainter() override { --alive; }
  YCaptionPainter* Clone() const override { return new CountedPainter(*this); }
  YSize GetSize(YDrawer&) override { return {5, 6}; }
  std::int32_t GetMinimalWidth(YDrawer&) override { return 5; }
  std::int32_t GetHeight(YDrawer&) override { return 6; }
  std::int32_t GetHeightForWidth(YDrawer&, std::int32_t, std::int32_t* outWidth) override {
    // Callers may pass null when they do not need the width.
    if (outWidth != nullptr) *outWidth = 5;
    return 6;
  }
  std::int32_t GetWidthForHeight(YDrawer&, std::int32_t) override { return 5; }
  bool WrapsText(std::int32_t) override { return true; }
  void Paint(const YCaptionRef&, YDrawer&, const YRect&, std::uint32_t) override {}
  // Shared by all tests in the program, and one of them expects exactly 0 at its end, so a painter
  // leaked elsewhere would fail there.
  static inline std::int32_t alive = 0;
};

// The two are copied differently: the image is shared through its reference count, while an owned
// painter is cloned for each caption.
TEST(CaptionRecord, CopiesKeepAnOwnedImageAndCloneAnOwnedPainter) {
  std::weak_ptr<YImage> watch;
  {
    auto source = std::make_unique<YCaption>();
    auto image = std::make_shared<YAlphaMask>();
    image->SetSize({4, 4});
    // Taken before the move below, which leaves the shared pointer empty.
    watch = image;
    source->SetIcon(std::move(image));
    source->SetPainter(new CountedPainter, true);
    auto copy = std::make_unique<YCaption>(*source);
    EXPECT_EQ(CountedPainter::alive, 2);
    EXPECT_NE(copy->Painter.Get(), source->Painter.Get());
    source.reset();
    // The source is gone, so it is the copy that keeps the image alive now.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy->Icon->GetWidth(), 4);
    YCaption assigned;
    assigned = *copy;
    // The source's painter went with it, leaving 1, and the assignment made another clone.
    EXPECT_EQ(CountedPainter::alive, 2);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(CountedPainter::alive, 0);
}

TEST_F(CaptionFixture, APaintCallbackMeasuresNothingAndPaintsTheBox) {
  // Lives on the stack and is handed over as not owned, so the caption must not delete it; being
  // declared first, it outlives the caption.
  CountedPainter painter;
  YCaptionRef caption;
  caption.Edit().SetPainter(&painter, false);
  EXPECT_EQ(YCaption::GetSize(caption, drawer), (YSize{5 + 8, 6 + 2}));
  YRect painted;
  caption.Edit().PaintContent = [&](const YCaptionRef&, YDrawer&, const YRect& box, std::uint32_t) { painted = box; };
  // The callback takes precedence over the painter still set: the 5 x 6 size no longer counts, and
  // wrapping is off although the painter answers true.
  EXPECT_EQ(YCaption::GetSize(caption, drawer), (YSize{0, 2}));
  EXPECT_EQ(YCaption::GetMinimalWidth(caption, drawer), 0);
  EXPECT_FALSE(YCaption::WrapsText(caption, 0));
  YCaption::Paint(caption, drawer, {0, 0, 49, 19});
  // The callback gets the rectangle with the borders taken off: 0 + 4, 0 + 1, 49 - 4 and 19 - 1.
  EXPECT_EQ(painted, (YRect{4, 1, 45, 18}));
}

// Stores every attribute as a string, numbers included, so reading the definition has to parse
// them.
void SetText(YXMLItem& node, const YHashedName& key, const char* text) {
  YVariant value;
  value.SetString(YShortString::FromLatin1(text));
  node.SetAttribute(key, value);
}

TEST(CaptionDefinition, AttributesWinInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> attributes;
    std::uint16_t flags;
    std::int32_t iconKind;
    std::uint32_t iconId;
    std::int32_t font;
    std::int32_t placement;
  };
  // Mark-up shuts out both text and icon. An icon attribute shuts out the bitmap by being there,
  // even when its name is unknown and gives id 0. An unknown font gives index 0, which differs
  // from the -1 of a caption without a font attribute; an unknown alignment gives 0, the centre,
  // and not the default 5.
  const Case cases[] = {
      {"mark-up wins over text and icon", {{"stml", "<b>x</b>"}, {"text", "t"}, {"icon", "folder"}},
       YCaption::kMarkup, 0, 0, -1, 5},
      {"icon wins over bitmap", {{"text", "t"}, {"icon", "nonsense"}, {"bitmap", "question"}},
       YCaption::kHasText | YCaption::kHasIcon, YCaption::kStdIcon, 0, -1, 5},
      {"bitmap alone", {{"bitmap", "question"}}, YCaption::kHasIcon, YCaption::kStdBitmap, 3, -1, 5},
      {"font by name", {{"font", "Large2"}}, 0, 0, 0, 5, 5},
      {"unknown font is normal", {{"font", "nonsense"}}, 0, 0, 0, 0, 5},
      {"alignment", {{"alignment", "right,bottom"}}, 0, 0, 0, -1, 10},
      {"unknown alignment centres", {{"alignment", "middle"}}, 0, 0, 0, -1, 0},
      {"borders", {{"borderx", "3"}, {"bordery", "-2"}}, YCaption::kBorderX | YCaption::kBorderY, 0, 0, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YXMLItem node(YString("label"));
    for (const auto& [key, text] : c.attributes) SetText(node, YHashedName(YString::FromLatin1(key)), text);
    // A fresh caption for each case, so what a case does not set is checked against the defaults.
    YCaptionRef caption;
    caption.ReadDefinition(node);
    const YCaption& read = caption.Get();
    EXPECT_EQ(read.ContentFlags, c.flags);
    EXPECT_EQ(read.IconKind, c.iconKind);
    EXPECT_EQ(read.IconId, c.iconId);
    EXPECT_EQ(read.FontIndex, c.font);
    EXPECT_EQ(read.ContentPlacement, c.placement);
  }
  // The table above checks only that the border flags are set; here the values themselves are
  // read, and a negative border is kept as it is.
  YXMLItem node(YString("label"));
  SetText(node, "borderx", "3");
  SetText(node, "bordery", "-2");
  SetText(node, "spacebetweentextandbitmap", "7");
  YCaptionRef caption;
  caption.ReadDefinition(node);
  EXPECT_EQ(caption.Get().BorderX, 3);
  EXPECT_EQ(caption.Get().BorderY, -2);
  EXPECT_EQ(caption.Get().IconSpacing, 7);
}

TEST_F(CaptionFixture, FromVariantMakesAnUnsharedTextCaption) {
  YVariant number;
  number.SetInt32(42);
  YCaptionRef caption = YCaption::FromVariant(number, 0x18);
  // The number is turned into its decimal text.
  EXPECT_EQ(Printable(caption.GetText()), "42");
  EXPECT_EQ(caption.GetAlignment(), 0x18);
  EXPECT_EQ(caption.GetReferenceCount(), 1);
  YCaptionRef empty = YCaption::FromVariant(YVariant(), 0x18);
  EXPECT_TRUE(empty.GetText().IsEmpty());
  EXPECT_FALSE(empty.Get().HasFlags(YCaption::kHasIcon));
  // An empty value is no text: it measures as a caption without content, not as a line.
  EXPECT_FALSE(empty.Get().HasFlags(YCaption::kHasText));
  // Both are 2 high; an empty text that counted as content would make the caption 14 high.
  EXPECT_EQ(YCaption::GetSize(empty, drawer), YCaption::GetSize(YCaptionRef(), drawer));
}

}  // namespace

}  // namespace caption_test
