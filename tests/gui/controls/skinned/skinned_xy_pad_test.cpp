/*
 * Checks a two-axis pad whose handle and background come from skin images: where the handle may
 * go, what is painted in which order, and which templates are refused. Read stores the two values
 * in the fixture's parameters and builds a pad on them. Paint records the drawing calls and also
 * has a lasting effect, since the pad's inset is worked out while painting; GetPadRect gives the
 * whole control until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Pads over a 20 x 20 handle and a 100 x 100 background.
class SkinnedXYPadTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("handle", 20, 20);
    skin.Add("pad", 100, 100);
  }
  // Sets the item count before the template is read, so that the template can still override the
  // layout the count brings: five items are circular, and circle 0 makes them square again.
  YSkinnedXYPad* Read(ControlNode& node, double x, double y, std::int32_t items = 4) {
    first.value.SetNormalized(x);
    second.value.SetNormalized(y);
    auto* pad = new YSkinnedXYPad(window, YString("Pad"), &first, &second);
    pad->SetItemCount(items);
    pad->ReadTemplate(*node, skin.repository);
    pad->Place({0, 0}, pad->GetSize());
    return pad;
  }
  static std::vector<std::string> Paint(YSkinnedXYPad& pad) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 399};
    // Paint runs only if PaintBackground returns true, and both record into the same list, so
    // their order can be checked.
    if (pad.PaintBackground(drawer)) pad.Paint(drawer);
    return drawer.calls;
  }
  // rfind from position 0 can match only at the start, so this keeps the calls that begin with the
  // prefix, in their order.
  static std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return found;
  }

  FakeSkin skin;
  TextParameter first;
  TextParameter second;
  LogControl* window = nullptr;
};

TEST_F(SkinnedXYPadTest, TheInsetKeepsTheHandleInsideAndThePadAtLeastOnePixel) {
  struct Row {
    const char* name;
    const char* handleSize;
    const char* border;
    const char* size;
    // Half of the 20-pixel handle gives an inset of 10, so 0..99 becomes 10..89. A border of 500
    // on 40 pixels is held to 19 on each side, leaving 19..20 and not a rectangle turned inside
    // out.
    YRect padAfterPaint;
  };
  for (const Row& row : {Row{"half the handle", nullptr, nullptr, "100,100", {10, 10, 89, 89}},
                         Row{"handle size 0, border 3", "0", "3,3", "100,100", {3, 3, 96, 96}},
                         Row{"border 500 on 40 pixels", nullptr, "500,500", "40,40", {19, 19, 20, 20}}}) {
    ControlNode node;
    node.Text("image", "handle").Text("size", row.size);
    if (row.handleSize != nullptr) node.Text("handlesize", row.handleSize);
    if (row.border != nullptr) node.Text("border", row.border);
    YSkinnedXYPad* pad = Read(node, 0.0, 0.0);
    EXPECT_EQ(pad->GetPadRect(), (YRect{0, 0, pad->GetSize().width - 1, pad->GetSize().height - 1}))
        << row.name << ": no inset before the first paint";
    Paint(*pad);
    EXPECT_EQ(pad->GetPadRect(), row.padAfterPaint) << row.name;
    const YPointF handle = pad->GetHandlePosition();
    EXPECT_TRUE(std::isfinite(handle.x) && std::isfinite(handle.y)) << row.name;
    delete pad;
  }
  // At the corners the whole handle stays on the control (Y grows upward).
  ControlNode node;
  node.Text("image", "handle").Text("size", "100,100");
  for (const auto& [x, y, rect] : {std::tuple{0.0, 0.0, "(0,80,19,99)"}, std::tuple{1.0, 1.0, "(80,0,99,19)"}}) {
    YSkinnedXYPad* pad = Read(node, x, y);
    // This first paint sets the inset; the handle's place is taken from the second.
    Paint(*pad);
    EXPECT_EQ(Paint(*pad).back(), std::string("StretchBlt ") + rect + " (0,0,19,19) 0xff 1");
    delete pad;
  }
}

TEST_F(SkinnedXYPadTest, CircleLinesAndDisabledLayers) {
  ControlNode node;
  node.Text("image", "handle").Text("size", "100,100").Int("paintlines", 1);
  // Lines need the circular flag: a square pad draws none, five items draw them.
  YSkinnedXYPad* square = Read(node, 0.3, 0.6);
  EXPECT_TRUE(Starting(Paint(*square), "Line").empty());
  delete square;
  YSkinnedXYPad* five = Read(node, 0.3, 0.6, 5);
  EXPECT_NE(five->GetLookFlags() & YXYPad::kCircular, 0);
  std::vector<std::string> lines = Starting(Paint(*five), "Line");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].find("pen(ff000000"), std::string::npos) << "the items' own colours by default";
  delete five;
  node.Int("coloredlines", 0);
  YSkinnedXYPad* black = Read(node, 0.3, 0.6, 5);
  lines = Starting(Paint(*black), "Line");
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_NE(line.find("pen("), std::string::npos);
  // Matches just the end of the colour, so the alpha digits in front of it may differ.
  EXPECT_NE(lines[0].find("000000,1,1)"), std::string::npos) << lines[0];
  delete black;
  // "circle" 0 undoes the circular layout of five items.
  ControlNode squared;
  squared.Text("image", "handle").Text("size", "100,100").Int("circle", 0);
  YSkinnedXYPad* undone = Read(squared, 0.5, 0.5, 5);
  EXPECT_EQ(undone->GetLookFlags() & YXYPad::kCircular, 0);
  // Only the circular flag goes; the bank count still follows the five items.
  EXPECT_EQ(undone->GetBankCount(), 5);
  delete undone;

  ControlNode layers;
  layers.Text("image", "handle").Text("imagebg", "pad").Text("size", "100,100").Text("colorbg", "FF0000FF");
  YSkinnedXYPad* pad = Read(layers, 0.5, 0.5);
  // Disabling dims each layer to alpha 0x1e: the opaque red of colorbg is filled as 0x1eff0000.
  pad->SetFlag(flags::kEnabled, false);
  const std::vector<std::string> calls = Paint(*pad);
  EXPECT_EQ(calls.front(), "FillRectangle (0,0,99,99) 0x1eff0000 1");
  EXPECT_EQ(calls.back(), "StretchBlt (40,40,59,59) (0,0,19,19) 0x1e 1");
  // The background between them, dimmed alike.
  ASSERT_GE(calls.size(), 3u);
  // Leaves out the first call, the colour fill, and the last, the handle, which are checked above.
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_NE(calls[i].find(" 0x1e 1"), std::string::npos) << calls[i];
  delete pad;
}

TEST_F(SkinnedXYPadTest, ZeroSizeImagesDivideNothing) {
  skin.Add("empty", 0, 0);
  ControlNode node;
  node.Text("image", "handle").Text("imagebg", "empty").Text("corner", "5,5").Text("size", "40,40");
  YSkinnedXYPad* pad = Read(node, 0.5, 0.5, 5);
  // Fixed corners, a scale of 1.5 and a background with no width or height come together here; the
  // handle's position must still be a finite number.
  pad->SetScale(1.5, 1.5);
  Paint(*pad);
  const YPointF handle = pad->GetHandlePosition();
  EXPECT_TRUE(std::isfinite(handle.x) && std::isfinite(handle.y));
  delete pad;
}

TEST_F(SkinnedXYPadTest, ReadingNeedsHandleImagesAndSize) {
  {
    ControlNode node;
    node.Text("size", "100,100");
    YSkinnedXYPad pad(window, YString("Pad"), &first, &second);
    try {
      pad.ReadTemplate(*node, skin.repository);
      ADD_FAILURE() << "no error";
    } catch (const YException& error) {
      EXPECT_EQ(Narrow(error.GetMessage()), "No images are available for an XY pad.");
    }
  }
  {
    ControlNode node;
    node.Text("image", "handle");
    YSkinnedXYPad pad(window, YString("Pad"), &first, &second);
    EXPECT_THROW(pad.ReadTemplate(*node, skin.repository), YException);
    // The read fails for want of a size, but the handle's size has already been taken from the
    // image and stays set.
    EXPECT_EQ(pad.GetHandleSize(), (YPoint{20, 20}));
  }
  ControlNode node;
  // An image that is named but not in the skin gives the plain look; it is leaving out the
  // attribute that throws.
  node.Text("image", "no such image").Text("size", "60,60");
  YSkinnedXYPad pad(window, YString("Pad"), &first, &second);
  pad.ReadTemplate(*node, skin.repository);
  EXPECT_TRUE(pad.PaintsPlainLook());
  EXPECT_EQ(pad.GetSize().width, 60);
}

}  // namespace
