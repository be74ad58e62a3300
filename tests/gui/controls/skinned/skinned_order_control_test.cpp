#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedOrderControl.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

namespace {

class SkinnedOrderControlTest : public ControlTest {
 protected:
  void SetUp() override {
    YFont::StartFontEngine();
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("strip", 40, 160);
  }
  void TearDown() override {
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }
  YSkinnedOrderControl* Read(ControlNode& node) {
    auto* control = new YSkinnedOrderControl(window, YString("Order"), &order);
    control->ReadTemplate(*node, skin.repository);
    return control;
  }
  static std::vector<std::string> PaintItem(YSkinnedOrderControl& control, std::int32_t position, std::int32_t index,
                                            bool selected = false) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 399};
    control.PaintBackground(drawer);
    control.PaintItem(drawer, position, index, {0, 0, 39, 19}, selected);
    return drawer.calls;
  }

  FakeSkin skin;
  YDoubleValue order;
  LogControl* window = nullptr;
};

TEST_F(SkinnedOrderControlTest, TextItemsLinesAndDefaultColours) {
  ControlNode node;
  node.Text("size", "120,20").Text("items", "A^B;C");
  YSkinnedOrderControl* control = Read(node);
  ASSERT_EQ(control->GetItemCount(), 2);
  EXPECT_EQ(Narrow(YCaption::GetText(control->GetItem(0).caption)), "A\nB");
  EXPECT_EQ(control->GetRecord().GetCount(), 2);
  // Read again: the items stay as they were.
  ControlNode again;
  again.Text("size", "120,20").Text("items", "X;Y;Z");
  control->ReadTemplate(*again, skin.repository);
  EXPECT_EQ(control->GetItemCount(), 2);
  delete control;

  ControlNode spaced;
  spaced.Text("size", "120,20").Text("items", "Low cut;High cut;Bell").Int("spaceisnewline", 1);
  YSkinnedOrderControl* three = Read(spaced);
  ASSERT_EQ(three->GetItemCount(), 3);
  EXPECT_EQ(Narrow(YCaption::GetText(three->GetItem(1).caption)), "High\ncut");
  // Hues 255, 208 and 161 at saturation and value 128, opaque.
  for (const auto& [i, hue] : {std::pair{0, 255}, std::pair{1, 208}, std::pair{2, 161}}) {
    YColor expected = YColor::FromRGB(0, 0, 0, 255);
    HSVToRGB(expected, std::uint8_t(hue), 128, 128);
    expected.a = 255;
    EXPECT_EQ(three->GetItem(i).color, expected.ToARGB()) << i;
  }
  delete three;
  ControlNode colored;
  colored.Text("size", "120,20").Text("items", "A;B").Text("itemcolors", "FF000080;00FF00FF");
  YSkinnedOrderControl* two = Read(colored);
  EXPECT_EQ(two->GetItem(0).color, 0x80FF0000u);
  EXPECT_EQ(two->GetItem(1).color, 0xFF00FF00u);
  delete two;
}

TEST_F(SkinnedOrderControlTest, BadItemListsGetTheirExactTexts) {
  const std::vector<std::pair<std::function<void(ControlNode&)>, const char*>> rows = {
      {[](ControlNode& n) { n.Text("items", "A"); }, "Unusable number of items for order control."},
      {[](ControlNode&) {}, "Unusable number of items for order control."},
      {[](ControlNode& n) { n.Text("items", "1;2;3;4;5;6;7;8;9;10;11;12;13"); },
       "Unusable number of items for order control."},
      {[](ControlNode& n) { n.Text("items", "A;B;C").Text("itemcolors", "FF0000FF;00FF00FF"); },
       "Incorrect number of item colors for order control."},
      {[](ControlNode& n) { n.Text("image", "strip").Int("count", 0); }, "Unusable number of items for order control."},
      {[](ControlNode& n) { n.Text("image", "strip").Int("count", -3); }, "Unusable number of items for order control."},
      {[](ControlNode& n) { n.Text("image", "strip").Int("count", 13); }, "Unusable number of items for order control."},
      {[](ControlNode& n) { n.Text("image", "strip"); }, "Could not find required attribute (count)."},
  };
  for (const auto& [attributes, message] : rows) {
    ControlNode node;
    node.Text("size", "120,20");
    attributes(node);
    YSkinnedOrderControl control(window, YString("Order"), &order);
    try {
      control.ReadTemplate(*node, skin.repository);
      ADD_FAILURE() << "no error for " << message;
    } catch (const YException& error) {
      EXPECT_EQ(Narrow(error.GetMessage()), message);
    }
  }
  ControlNode unsized;
  unsized.Text("items", "A;B");
  YSkinnedOrderControl control(window, YString("Order"), &order);
  EXPECT_THROW(control.ReadTemplate(*unsized, skin.repository), YException);
}

TEST_F(SkinnedOrderControlTest, VerticalIsAnyTextNotStartingWithZero) {
  for (const auto& [text, vertical] : {std::pair{"", false}, std::pair{"0x", false}, std::pair{"no", true},
                                       std::pair{"1", true}}) {
    ControlNode node;
    node.Text("size", "120,20").Text("items", "A;B").Text("vertical", text);
    YSkinnedOrderControl* control = Read(node);
    EXPECT_EQ((control->GetOrderFlags() & YOrderEditor::kVertical) != 0, vertical) << text;
    delete control;
  }
}

TEST_F(SkinnedOrderControlTest, ImageFramesBelongToTheirItemsAndOffItemsFade) {
  ControlNode node;
  node.Text("size", "160,40").Text("image", "strip").Int("count", 4);
  YSkinnedOrderControl* control = Read(node);
  ASSERT_TRUE(control->IsImageMode());
  ASSERT_EQ(control->GetItemCount(), 4);
  EXPECT_EQ(Narrow(YCaption::GetText(control->GetItem(3).caption)), "3");
  // Item 2 shows rows 80 to 119 wherever it stands.
  for (const std::int32_t position : {0, 3}) {
    EXPECT_EQ(PaintItem(*control, position, 2), (std::vector<std::string>{"StretchBlt (0,0,39,19) (0,80,39,119) 0xff 1"}));
  }
  TextParameter off;
  control->OnOffParameters().assign(4, nullptr);
  control->OnOffParameters()[2] = &off;
  EXPECT_EQ(PaintItem(*control, 2, 2), (std::vector<std::string>{"StretchBlt (0,0,39,19) (0,80,39,119) 0x1e 1"}));
  delete control;

  // Text mode: an off item's fill and text at (a x 80 + 80) / 256, the fill also by the background alpha.
  ControlNode text;
  text.Text("size", "120,20").Text("items", "A;B").Text("itemcolors", "FF0000FF;00FF00FF").Int("round", 3);
  text.Text("font", "DejaVu Sans").Double("fontheight", 12).Text("color", "FFFFFFFF").Int("bgalphaselected", 255);
  YSkinnedOrderControl* labels = Read(text);
  EXPECT_EQ(PaintItem(*labels, 0, 0), (std::vector<std::string>{"FillRoundRectangle (0,0,39,19) 3 0xa0ff0000 1",
                                                                 "AlignedTextOut (0,0,39,19) \"A\" 9 0xffffffff 1"}));
  EXPECT_EQ(PaintItem(*labels, 0, 0, true).front(), "FillRoundRectangle (0,0,39,19) 3 0xffff0000 1");
  labels->OnOffParameters().assign(2, nullptr);
  labels->OnOffParameters()[1] = &off;
  EXPECT_EQ(PaintItem(*labels, 1, 1), (std::vector<std::string>{"FillRoundRectangle (0,0,39,19) 3 0x3200ff00 1",
                                                                 "AlignedTextOut (0,0,39,19) \"B\" 9 0x50ffffff 1"}));
  delete labels;
}

}  // namespace
