/*
 * Compares styles that build their looks during ReadDefinition with styles that leave them pending
 * until a query needs them. The moment is a static setting of YTexturedStyle, so it is set around
 * the read and put back afterwards. A pending style must answer like one built at once, whichever
 * query comes first and even if colours are set in between. A definition that cannot be read in
 * full throws when read at once, but gives empty looks when left pending.
 */
#include <array>
#include <cstring>
#include <functional>

#include "StyleTestSupport.h"
#include "support/ExpectException.h"

namespace {

using LooksBuilding = YTexturedStyle::LooksBuilding;

// Sets when the looks are built for the test's span and puts the default back.
struct LooksBuildingFor {
  explicit LooksBuildingFor(LooksBuilding when) { YTexturedStyle::SetLooksBuilding(when); }
  // This restores the fixed default, not the value found before, so guards must not be nested.
  ~LooksBuildingFor() { YTexturedStyle::SetLooksBuilding(LooksBuilding::kBuiltInAtFirstUse); }
};

// The store holds the released built-in style.
class TexturedLooksBuilding : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    const std::string style = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    // A fatal failure in SetUp keeps the test body from running, while TearDown still runs.
    ASSERT_FALSE(style.empty());
    StoreBuiltInStyle(style);
  }
  void TearDown() override {
    YTexturedStyle::SetLooksBuilding(LooksBuilding::kBuiltInAtFirstUse);
    GetResourceStore().Clear();
    StyleFonts::TearDown();
  }

  // A style that read the built-in definition the given way.
  static std::unique_ptr<YTexturedStyle> BuiltIn(LooksBuilding when) {
    // The guard lasts until the style is returned, so it covers the read; a pending style stays
    // pending after the default is back.
    const LooksBuildingFor building(when);
    auto style = std::make_unique<YTexturedStyle>();
    style->ReadDefinition(nullptr);
    EXPECT_TRUE(style->HasBuiltInResources());
    return style;
  }
};

bool SamePixels(const YBitmap& a, const YBitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  // Null pixels are settled before memcmp, which must not be given a null pointer: two nulls count
  // as equal, a single one does not.
  if (a.GetPixels() == nullptr || b.GetPixels() == nullptr) return a.GetPixels() == b.GetPixels();
  // The sizes were found equal above, so one length fits both buffers, at four bytes a pixel.
  // Widening each factor first keeps the product from overflowing 32 bits.
  return std::memcmp(a.GetPixels(), b.GetPixels(), std::size_t(a.GetWidth()) * std::size_t(a.GetHeight()) * 4) == 0;
}

TEST_F(TexturedLooksBuilding, TheBuiltInLooksWaitForTheirFirstUseAndThenEqualThoseBuiltWithTheRead) {
  auto late = BuiltIn(LooksBuilding::kBuiltInAtFirstUse);
  auto early = BuiltIn(LooksBuilding::kAtRead);
  EXPECT_TRUE(late->AreLooksPending());
  EXPECT_FALSE(early->AreLooksPending());
  // The reads before the looks are the same either way.
  EXPECT_EQ(late->GetMetric(style::kMetricDefLayoutSpace), early->GetMetric(style::kMetricDefLayoutSpace));
  // This query builds the looks, so the check that they are pending has to stand before it.
  YTexturedLooks& built = late->GetLooks();
  EXPECT_FALSE(late->AreLooksPending());
  const YTexturedLooks& reference = early->GetLooks();
  FakeStyledControl control;
  for (std::int32_t kind = 0; kind < style::kLookKindCount; ++kind) {
    const YLookEntry& entry = built.table[std::size_t(kind)];
    const YLookEntry& expected = reference.table[std::size_t(kind)];
    // Each style owns its sets and their addresses differ, so only their presence can be compared.
    EXPECT_EQ(entry.set == nullptr, expected.set == nullptr) << kind;
    EXPECT_EQ(entry.borderx, expected.borderx) << kind;
    EXPECT_EQ(entry.bordery, expected.bordery) << kind;
    EXPECT_EQ(entry.contentoffsetx, expected.contentoffsetx) << kind;
    EXPECT_EQ(entry.contentoffsety, expected.contentoffsety) << kind;
    EXPECT_EQ(entry.invertclicked, expected.invertclicked) << kind;
    control.lookKind = kind;
    const YSize layout = late->GetDefaultLayoutBorder(control);
    const YSize expectedLayout = early->GetDefaultLayoutBorder(control);
    EXPECT_EQ(layout.width, expectedLayout.width) << kind;
    EXPECT_EQ(layout.height, expectedLayout.height) << kind;
    // EXPECT does not stop the test, so after a mismatch reported above a null set would be
    // dereferenced below.
    if (entry.set == nullptr || expected.set == nullptr) continue;
    for (std::size_t state = 0; state < entry.set->states.size(); ++state) {
      const YStateImageList& images = entry.set->states[state].images;
      const YStateImageList& expectedImages = expected.set->states[state].images;
      // ASSERT ends the test at a different count, because the loop indexes both lists with one
      // bound.
      ASSERT_EQ(images.GetCount(), expectedImages.GetCount()) << kind << " state " << state;
      for (std::int32_t i = 0; i < images.GetCount(); ++i)
        EXPECT_TRUE(SamePixels(images[i].bitmap, expectedImages[i].bitmap)) << kind << " state " << state << " image " << i;
    }
  }
}

// The product's editor gives the style its colours after the read: the looks keep those of the
// read either way, and the style keeps the given ones.
TEST_F(TexturedLooksBuilding, ColoursGivenAfterTheReadReachTheLooksNeitherWay) {
  const std::array<std::uint32_t, style::kMainColorCount> given{0xFF20C040u, 0xFFC02040u, 0xFF2040C0u, 0xFFFFFF00u,
                                                                 0xFF00FFFFu};
  auto late = BuiltIn(LooksBuilding::kBuiltInAtFirstUse);
  auto early = BuiltIn(LooksBuilding::kAtRead);
  // If the definition already had this colour, the comparison at the end would prove nothing.
  ASSERT_NE(late->GetMainColor(0), given[0]);
  // At this point late has no looks yet, so a build that used the current colours instead of those
  // of the read would differ from early.
  for (YTexturedStyle* style : {late.get(), early.get()}) style->SetColorSettings(given, true, true);
  const YTexturedLooks& built = late->GetLooks();
  const YTexturedLooks& reference = early->GetLooks();
  for (std::int32_t kind = 0; kind < style::kLookKindCount; ++kind) {
    const YStateImageSet* set = built.table[std::size_t(kind)].set;
    const YStateImageSet* expected = reference.table[std::size_t(kind)].set;
    if (set == nullptr || expected == nullptr) continue;
    const YStateImageList& images = set->states[YStateImageSet::kNormal].images;
    const YStateImageList& expectedImages = expected->states[YStateImageSet::kNormal].images;
    ASSERT_EQ(images.GetCount(), expectedImages.GetCount()) << kind;
    for (std::int32_t i = 0; i < images.GetCount(); ++i)
      EXPECT_TRUE(SamePixels(images[i].bitmap, expectedImages[i].bitmap)) << kind << " image " << i;
  }
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    EXPECT_EQ(late->GetMainColor(i), given[std::size_t(i)]) << i;
    EXPECT_EQ(late->GetSettingsColor(i), given[std::size_t(i)]) << i;
  }
  EXPECT_TRUE(late->GetInvertColors());
  EXPECT_TRUE(late->GetEnableUpperCase());
}

TEST_F(TexturedLooksBuilding, EveryQueryOfTheLooksBuildsThemFirst) {
  FakeStyledControl control;
  control.lookKind = style::kLookButton;
  control.drawState = style::kStateClicked;
  const struct {
    const char* query;
    // Each query is reduced to one integer, so results of different types fit one table. Lambdas
    // that capture control hold a reference to it.
    std::function<std::int32_t(YTexturedStyle&)> ask;
  } cases[] = {
      {"GetLookBorders", [](YTexturedStyle& s) { return s.GetLookBorders(style::kLookButton, 1).width; }},
      {"GetCaptionHeight", [](YTexturedStyle& s) { return s.GetCaptionHeight(style::kLookPanel, style::kCaptionNormal, false); }},
      {"GetDefaultLayoutBorder", [&](YTexturedStyle& s) { return s.GetDefaultLayoutBorder(control).width; }},
      {"IsTextInverted", [&](YTexturedStyle& s) { return std::int32_t(s.IsTextInverted(control, style::kStateClicked)); }},
      {"GetContentRect",
       [&](YTexturedStyle& s) {
         YRect frame{0, 0, 99, 49};
         YRect content{};
         s.GetContentRect(control, frame, content);
         return content.left;
       }},
      {"GetLooks", [](YTexturedStyle& s) { return s.GetLooks().table[style::kLookButton].bordery; }},
  };
  auto early = BuiltIn(LooksBuilding::kAtRead);
  for (const auto& c : cases) {
    // Each query needs a new pending style, because the first query ends the pending state; the
    // style built at once can serve them all.
    auto late = BuiltIn(LooksBuilding::kBuiltInAtFirstUse);
    ASSERT_TRUE(late->AreLooksPending()) << c.query;
    EXPECT_EQ(c.ask(*late), c.ask(*early)) << c.query;
    EXPECT_FALSE(late->AreLooksPending()) << c.query;
  }
}

TEST_F(TexturedLooksBuilding, AStyleFileBuildsItsLooksWithTheRead) {
  // The text is the same as that of the stored built-in style, so under the default setting it is
  // the source that decides, not the content.
  const std::unique_ptr<YTexturedStyle> style = ReadStyle(ReadStyleFile(KELVORY_BUILT_IN_STYLE));
  EXPECT_FALSE(style->HasBuiltInResources());
  EXPECT_FALSE(style->AreLooksPending());
}

// A definition whose look reading fails (no check icons) and is left to the first use: the reading
// throws nothing, and the looks stay empty, as before any definition.
TEST_F(TexturedLooksBuilding, ABrokenDefinitionLeftToTheFirstUseGivesEmptyLooksAndThrowsNothing) {
  const std::string broken = StyleLibrary(std::string("<style>") + kPlainFonts + "<button><image borderx='6'/></button></style>");
  // kAtFirstUse makes a loaded file wait too, which the default setting does not.
  const struct {
    const char* way;
    bool builtIn;
    LooksBuilding when;
  } cases[] = {
      {"the built-in definition", true, LooksBuilding::kBuiltInAtFirstUse},
      {"a style file, forced", false, LooksBuilding::kAtFirstUse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    const LooksBuildingFor building(c.when);
    YTexturedStyle style;
    // A first, sound read leaves a look table that the failed one must not keep.
    if (!c.builtIn) LoadLibrary(style, ReadStyleFile(KELVORY_BUILT_IN_STYLE));
    style.ReadDefinition(nullptr);
    // This builds the first table, so the nulls expected below prove that it was cleared and not
    // merely never filled.
    ASSERT_NE(style.GetLooks().table[style::kLookButton].set, nullptr);
    if (c.builtIn) {
      StoreBuiltInStyle(broken);
      style.LoadBuiltInResources();
    } else {
      LoadLibrary(style, broken);
    }
    // The second read only leaves the looks pending; the missing icons come up at the first query
    // below.
    style.ReadDefinition(nullptr);
    EXPECT_EQ(style.HasBuiltInResources(), c.builtIn);
    EXPECT_TRUE(style.AreLooksPending());
    FakeStyledControl control;
    control.lookKind = style::kLookButton;
    // The failing build happens inside this query, which answers 0 and not the 6 written in the
    // broken definition.
    EXPECT_EQ(style.GetLookBorders(style::kLookButton, 1).width, 0);
    EXPECT_EQ(style.GetDefaultLayoutBorder(control).width, 0);
    const YTexturedLooks& looks = style.GetLooks();
    for (const YLookEntry& entry : looks.table) EXPECT_EQ(entry.set, nullptr);
    // Even the fallback pointer is null here, whereas a failed read at once can leave displayLook
    // on the control record.
    EXPECT_EQ(looks.displayLook, nullptr);
    EXPECT_TRUE(looks.button.image.states[YStateImageSet::kNormal].images.IsEmpty());
  }
}

// The same definition read at once raises the reader's error there.
TEST_F(TexturedLooksBuilding, ABrokenStyleFileStillFailsAtItsRead) {
  YTexturedStyle style;
  LoadLibrary(style, StyleLibrary(std::string("<style>") + kPlainFonts + "</style>"));
  ExpectYException([&] { style.ReadDefinition(nullptr); }, "Could not find required attribute (iconon).");
  // A read that failed leaves nothing pending for a later query to try again.
  EXPECT_FALSE(style.AreLooksPending());
}

}  // namespace
