/*
 * Compares the definition compiled into the product with values written out by hand and with the
 * XML it is built from. The fixture loads a fresh tree through LoadProductDefinition before each
 * of its tests, while the blob tests look at the bytes themselves or load trees of their own. A
 * change to the root's attributes or note, the number of controls, or the first or last controls
 * has to be repeated in the expected values here.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/streams/YMemoryStream.h"
#include "product/ProductDefinition.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"

namespace product_definition_test {

namespace {

// The readable source the build compiles in, from the test's working folder tests/product.
constexpr const char* kDefinitionSource = KELVORY_SOURCE_DIR "/product/definition/plugin.xml";

struct Attribute {
  const char* key;
  const char* value;
};

// Walks the attributes in their stored order. Values are converted with AsString, so a number
// stored as a number could look the same as its text; EveryAttributeIsStoredAsText checks the
// stored type for that reason.
std::vector<std::pair<std::string, YString>> AttributesOf(const YXMLItem& item) {
  std::vector<std::pair<std::string, YString>> out;
  for (const YXMLAttribute* node = item.GetAttributes().GetFirst(); node != nullptr; node = node->GetNext()) {
    out.emplace_back(Printable(node->GetName().GetText()), node->GetValue().AsString());
  }
  return out;
}

// Compares complete lists, so a missing, additional or reordered attribute fails just as a wrong
// value does.
void ExpectAttributes(const YXMLItem& item, const std::vector<Attribute>& expected) {
  std::vector<std::pair<std::string, YString>> want;
  for (const Attribute& attribute : expected) want.emplace_back(attribute.key, YString::Literal(attribute.value));
  EXPECT_EQ(AttributesOf(item), want);
}

class ProductDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadProductDefinition(root); }
  YXMLItem root;
};

// Other tests depend on these values: publicmulti 29 is the slot size and maxoversampling 1 the
// exponent limit of 0 that the plug-in state test expects.
TEST_F(ProductDefinitionTest, RootCarriesTheProductsNamesCountsSwitchesAndColours) {
  EXPECT_EQ(root.GetName(), YString("plugin"));
  ExpectAttributes(root, {
                             {"name", "Kelvory"},
                             {"company", "Tessvane"},
                             {"www", "https://tessvane.example/kelvory"},
                             {"wwwhelp", "https://tessvane.example/kelvory/help"},
                             {"email", "support@tessvane.example"},
                             {"publicmulti", "29"},
                             {"multi", "30"},
                             {"mod", "0"},
                             {"midi", "0"},
                             {"sidechain", "0"},
                             {"maxoversampling", "1"},
                             {"smartinterpolation", "256"},
                             {"presetfolders", "1"},
                             {"color0", "8B523FFF"},
                             {"color1", "7D3E2AFF"},
                             {"color2", "7D6F6CFF"},
                             {"color3", "25120CFF"},
                         });
}

// The note is the root's own value, not an attribute. The pieces below are joined with nothing
// between them, so the space at the end of a piece is part of the expected text.
TEST_F(ProductDefinitionTest, RootValueIsTheDesignersNote) {
  EXPECT_EQ(Printable(root.GetValue().AsString()),
            "MAIN units 1 Depth 2 Dark/Bright 3 Magic 1 Depth 2 Dark/Bright 3 Magic 4 Output 5 Low Cut Freq 6 Low "
            "Cut Side Kill 7 Low Cut Slope 8 Low Shelf Gain 9 Low Shelf Freq Bands 10 100 11 200 12 400 13 800 14 "
            "1.6k 15 3.2k 16 6.4k 17 12k 18 High Shelf Gain 19 High Shelf Freq SIDEMID UNITS SIDEMID KNOBS 20 Side "
            "MID 100 21 Side MID 200 22 Side MID 400 23 Side MID 800 24 Side MID 1.6k 25 Side MID 3.2k 26 Side MID "
            "6.4k 27 Side MID 12k 28 AGC 29 Meter in 30 Meter out lamps");
}

// 75 controls, and 9 that show a fader's value while it is dragged.
TEST_F(ProductDefinitionTest, EightyFourFlatControlsEachWithATarget) {
  EXPECT_EQ(root.GetSubItemCount(), 84);
  for (YXMLItem* control = root.GetFirstSubItem(); control != nullptr; control = control->GetNext()) {
    EXPECT_EQ(control->GetName(), YString("control"));
    // No control has children, which is what lets the walks in this file stop at one level.
    EXPECT_EQ(control->GetSubItemCount(), 0);
    EXPECT_FALSE(control->HasValue());
    EXPECT_TRUE(control->HasAttribute("target"));
  }
}

TEST_F(ProductDefinitionTest, FirstControlSelectsSlotAAndLastIsTheBandView) {
  ExpectAttributes(*root.GetFirstSubItem(), {{"target", "a"}, {"pos", "1468,77"}, {"image", "a"}});
  // The last two controls are checked in order, the meter first and the band view after it, so a
  // control appended to the definition fails here as well as in the count.
  ExpectAttributes(*root.GetLastSubItem()->GetPrevious(), {{"target", "30"},
                                                            {"type", "meter"},
                                                            {"pos", "1672,466"},
                                                            {"size", "10,436"},
                                                            {"color1", "E07A52FF"},
                                                            {"color2", "00000000"},
                                                            {"peakhold", "1500"},
                                                            {"hideonbypass", "1"}});
  ExpectAttributes(*root.GetLastSubItem(),
                   {{"target", "Pellary 1"}, {"type", "bandview"}, {"pos", "44,1044"}, {"size", "1712,474"}});
}

TEST_F(ProductDefinitionTest, EveryAttributeIsStoredAsText) {
  // The root carries attributes too, so it joins the controls in the list.
  std::vector<const YXMLItem*> items = {&root};
  for (YXMLItem* control = root.GetFirstSubItem(); control != nullptr; control = control->GetNext()) {
    items.push_back(control);
  }
  for (const YXMLItem* item : items) {
    for (const YXMLAttribute* node = item->GetAttributes().GetFirst(); node != nullptr; node = node->GetNext()) {
      // This holds for values that look like numbers as well, such as "29".
      EXPECT_EQ(node->GetValue().GetType(), YVariant::String) << Printable(node->GetName().GetText());
    }
  }
}

TEST(ProductDefinitionBlob, IsBestCompressionZlibOfTheTreeReadFromTheXML) {
  // Guards the two reads below. 0x78 is the usual first byte of a zlib stream, and 0xDA after it
  // marks the highest compression level.
  ASSERT_GE(kProductDefinitionSize, 2u);
  EXPECT_EQ(kProductDefinition[0], 0x78);
  EXPECT_EQ(kProductDefinition[1], 0xDA);

  YXMLItem fromSource;
  fromSource.LoadFromFile(YString::FromLatin1(kDefinitionSource));
  // Stops here if the source was not read, since the comparison below could then say only that the
  // trees differ.
  ASSERT_EQ(fromSource.GetName(), YString("plugin"));
  YXMLItem fromBlob;
  YMemoryStream blob;
  blob.Attach(kProductDefinition, static_cast<std::int64_t>(kProductDefinitionSize));
  fromBlob.LoadFromStreamChecked(blob);
  // The trees are compared, not the compressed bytes, so a blob packed differently still passes as
  // long as its first two bytes and its content are the same.
  EXPECT_EQ(fromBlob.Compare(fromSource), 0);
}

TEST(ProductDefinitionBlob, EachLoadFillsItsOwnTree) {
  YXMLItem first;
  YXMLItem second;
  LoadProductDefinition(first);
  LoadProductDefinition(second);
  // Changes both the list of controls and an attribute of the first tree. If the trees shared
  // nodes, the second would no longer have its 84 controls or its name. The fallback passed below
  // is empty, so a lost name cannot pass for the right one.
  first.GetFirstSubItem()->Delete();
  first.SetAttribute("name", YVariant());
  EXPECT_EQ(second.GetSubItemCount(), 84);
  EXPECT_EQ(second.GetAttributeString("name", YString()), YString("Kelvory"));
}

}  // namespace

}  // namespace product_definition_test
