/*
 * Checks how a style serves icon masks and cursors that its own library lacks, taking them from
 * the built-in style in the resource store. SetUp fills that store before a test reads a style,
 * and TearDown empties it. The slot test needs neither store nor style: it fills one cursor's
 * tagged properties directly.
 */
#include "StyleTestSupport.h"
#include "gui/styles/YStyleCursor.h"
#include "storage/resources/YResourceStore.h"

namespace {

// The resource store holds a built-in "ystyle" whose tables have a few icons and cursors.
class StyleImages : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    // Coverage 10 and 200 tell the two close icons apart, so a test can see which table a mask
    // came from.
    const std::string tables = StyleLibrary(DefinitionXML(""), {
                                                                   {"icon13/close", MaskBytes(13, 13, 10), true},
                                                                   {"icon26/close", MaskBytes(26, 26, 200), true},
                                                                   {"icon13/left", "MASK broken", true},
                                                                   {"cursor4", TGABytes(64, 64, 0x80FFFFFF), true},
                                                                   {"cursor5", "not a picture", true},
                                                               });
    StoreBuiltInStyle(tables);
  }
  void TearDown() override {
    GetResourceStore().Clear();
    StyleFonts::TearDown();
  }
  static std::unique_ptr<YTexturedStyle> Style(const char* resize) {
    return ReadStyle(StyleLibrary(DefinitionXML(std::string("Resize=\"") + resize + "\"")));
  }
};

constexpr std::int32_t kClose = 26;
constexpr std::int32_t kLeft = 0;

TEST_F(StyleImages, IconsComeFromTheTableOfTheIconSizeAtThatSize) {
  struct Row {
    const char* resize;
    std::int32_t size;
    std::uint8_t coverage;
  };
  // The icon size is 13 times Resize, rounded: 1.25 gives 16.25, so 16 from the small table, and
  // 1.4 gives 18.2, so 18 from the large one.
  for (const Row& row : {Row{"1", 13, 10}, Row{"1.25", 16, 10}, Row{"1.4", 18, 200}, Row{"2", 26, 200}}) {
    auto style = Style(row.resize);
    const YAlphaMask* mask = style->GetIconMask(kClose, nullptr, 0);
    ASSERT_EQ(mask->GetWidth(), row.size) << row.resize;
    ASSERT_EQ(mask->GetHeight(), row.size) << row.resize;
    EXPECT_EQ(mask->GetCoverage()[row.size * row.size / 2], row.coverage) << row.resize;
    EXPECT_EQ(mask->GetFlags() & YImage::kDisplayScaled, 0);
    // A second request must hand back the same mask object.
    EXPECT_EQ(style->GetIconMask(kClose, nullptr, 0), mask);
  }
}

TEST_F(StyleImages, ANewDefinitionReadDecodesTheIconsAgainAtTheNewSize) {
  auto style = Style("1");
  EXPECT_EQ(style->GetIconMask(kClose, nullptr, 0)->GetWidth(), 13);
  YXMLItem& root = style->GetResources().GetDefinition();
  YVariant resize;
  resize.SetDouble(2.0);
  root.SetAttribute("Resize", resize);
  // This read must take up the changed attribute and discard the mask decoded at 13: 2.0 times 13
  // asks for 26.
  style->ReadDefinition(nullptr);
  EXPECT_EQ(style->GetIconMask(kClose, nullptr, 0)->GetWidth(), 26);
}

TEST_F(StyleImages, AnIconThatCannotBeDecodedStaysEmptyEveryTimeItIsAskedFor) {
  auto style = Style("1");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_TRUE(style->GetIconMask(kLeft, nullptr, 0)->IsEmpty());
    // Index 1 has no entry in the tables, yet must behave like the broken entry at index 0.
    EXPECT_TRUE(style->GetIconMask(1, nullptr, 0)->IsEmpty());
  }
}

TEST_F(StyleImages, CursorsCarryTheirPictureHotSpotThresholdAndIndex) {
  auto style = Style("1");
  YStyleCursor* hand = style->GetCursor(4, nullptr, 0);
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(hand->HasImage());
  EXPECT_EQ(hand->GetImage()->GetWidth(), 64);
  EXPECT_EQ(hand->GetImage()->GetPixelDensity(), 2);
  EXPECT_EQ(hand->GetImage()->GetPixel(10, 10), 0x80FFFFFFu);
  EXPECT_EQ(hand->GetHotSpotX(), 19);
  EXPECT_EQ(hand->GetHotSpotY(), 1);
  EXPECT_EQ(hand->GetAlphaThreshold(), 50);
  std::int64_t index = -1;
  EXPECT_TRUE(hand->GetInteger(YStyleCursor::kIndexTag, index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(style->GetCursor(4, nullptr, 0), hand);
  // Cursor 5 has undecodable bytes and cursor 6 no entry. Both still give a cursor object, so a
  // caller must test HasImage and not the pointer.
  for (std::int32_t missing : {5, 6}) {
    YStyleCursor* cursor = style->GetCursor(missing, nullptr, 0);
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->HasImage()) << missing;
  }
}

// Counts destructions in the caller's variable, which must therefore outlive the property.
struct CountedProperty : YCursorProperty {
  explicit CountedProperty(int& deleted) : deleted(deleted) {}
  ~CountedProperty() override { ++deleted; }
  int& deleted;
};

TEST(StyleCursorSlots, TagsShareHomeSlotsUntilTheEightAreTaken) {
  YStyleCursor cursor;
  int deleted = 0;
  // All these tags start their search at slot 3.
  for (std::int32_t i = 0; i < 7; ++i) EXPECT_TRUE(cursor.SetInteger(3 + 8 * i, i)) << i;
  EXPECT_TRUE(cursor.SetObject(0x44433357, std::make_unique<CountedProperty>(deleted)));
  // Seven integers and one object fill all eight slots, so a new tag is refused. Tag 3 can still
  // be overwritten below because it already has a slot.
  EXPECT_FALSE(cursor.SetInteger(12345, 1));
  for (std::int32_t i = 0; i < 7; ++i) {
    std::int64_t value = -1;
    EXPECT_TRUE(cursor.GetInteger(3 + 8 * i, value));
    EXPECT_EQ(value, i);
  }
  EXPECT_NE(cursor.GetObject(0x44433357), nullptr);
  EXPECT_EQ(cursor.GetObject(3), nullptr);
  EXPECT_TRUE(cursor.SetInteger(3, 99));
  cursor.Clear();
  EXPECT_EQ(deleted, 1);
  std::int64_t value = 0;
  EXPECT_FALSE(cursor.GetInteger(3, value));
  // Clear has emptied the slots, so this refusal comes from the tag itself and not from lack of
  // room.
  EXPECT_FALSE(cursor.SetInteger(YStyleCursor::kFreeTag, 1));
}

}  // namespace
