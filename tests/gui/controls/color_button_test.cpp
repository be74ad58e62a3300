/*
 * Checks a YColorButton in a small window: reading its colour from a definition, saving and
 * loading it as text, writing it through a link, painting it and measuring its content. The colour
 * sits behind a YValueLink, which may be bound to a variable elsewhere. Colour numbers carry alpha
 * in the top byte, while the text form puts it last.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/colors/YColorButton.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace color_button_test {

namespace {

struct ColorButtonTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({200, 100});
  }
  YColorButton* Make(const YValueLink<std::uint32_t>& link = YValueLink<std::uint32_t>()) {
    auto* button = new YColorButton(window, YString("Swatch"), link);
    button->Place({10, 10}, {40, 20});
    return button;
  }
  // Whether the window collected something to repaint since the last call.
  bool Repainted() {
    // The dirty state has to be read first, because repainting clears it.
    const bool dirty = window->IsDirty();
    window->RepaintNow();
    return dirty;
  }
  LogControl* window = nullptr;
};

TEST_F(ColorButtonTest, ColorAttributeReadsSixOrEightDigitsAndRepaintsOnlyOnAChange) {
  YColorButton* button = Make();
  EXPECT_EQ(button->GetColor(), 0xFFFFFFFFu) << "opaque white before anything sets it";
  EXPECT_FALSE(button->GetColorLink().IsAssigned());
  // Six digits get alpha FF, and eight end with the alpha, so FF800080 is 0x80FF8000. Text that is
  // not plain hex gives opaque black. The last row expects no repaint because the row before
  // already left the button black.
  struct Case {
    const char* text;
    std::uint32_t color;
    bool repaints;
  };
  const Case cases[] = {
      {"FF8000", 0xFFFF8000u, true},  {"FF800080", 0x80FF8000u, true}, {"FF800080", 0x80FF8000u, false},
      {"#123456", 0xFF000000u, true}, {"", 0xFF000000u, false},
  };
  // The result is dropped on purpose: the call clears whatever making and placing the button left
  // to repaint, so the first row sees only its own change.
  Repainted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    YXMLItem node;
    YVariant text;
    text.SetString(YString::FromLatin1(c.text));
    node.SetAttribute("color", text);
    button->ReadDefinition(node);
    EXPECT_EQ(button->GetColor(), c.color);
    EXPECT_TRUE(button->GetColorLink().IsAssigned());
    EXPECT_EQ(Repainted(), c.repaints);
  }
}

TEST_F(ColorButtonTest, StateSavesTheColourAsTextAndLoadsItBack) {
  YColorButton* button = Make(YValueLink<std::uint32_t>(0x40102030u));
  YXMLItem state;
  button->SaveState(state);
  EXPECT_EQ(state.GetAttributeString("color", YString()), YString("10203040"));

  button->SetColor(0xFF000000u);
  button->LoadState(state);
  EXPECT_EQ(button->GetColor(), 0x40102030u);
  // Without "color" the colour stays.
  YXMLItem empty;
  button->LoadState(empty);
  EXPECT_EQ(button->GetColor(), 0x40102030u);
}

TEST_F(ColorButtonTest, ALinkToOtherStorageIsWrittenThrough) {
  std::uint32_t setting = 0xFF00FF00u;
  YColorButton* button = Make(YValueLink<std::uint32_t>::Bound(&setting));
  EXPECT_EQ(button->GetColor(), 0xFF00FF00u);
  button->SetColor(0xFF0000FFu);
  EXPECT_EQ(setting, 0xFF0000FFu);
}

struct StyleColorDrawer : RecordingDrawer {
  // The base is called only so that the call is recorded; its result is replaced by a colour with
  // alpha C0, which neither swatch has.
  std::uint32_t GetStyleColor(std::int32_t index) override {
    RecordingDrawer::GetStyleColor(index);
    return 0xC0AABBCCu;
  }
};

TEST_F(ColorButtonTest, PaintsAFramedSwatchWithTheStyleAlphaWhateverTheSwatchAlpha) {
  // An opaque and a fully transparent swatch both fill as 0xC0123456. The frame lies 4 pixels
  // inside the 40 x 20 button and the fill one pixel further in.
  for (const std::uint32_t swatch : {0xFF123456u, 0x00123456u}) {
    YColorButton* button = Make(YValueLink<std::uint32_t>(swatch));
    StyleColorDrawer drawer;
    EXPECT_TRUE(button->PaintBackground(drawer));
    button->Paint(drawer);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"GetStyleColor 1", "Rectangle (4,4,35,15) 0xc0aabbcc 1",
                                                      "FillRectangle (5,5,34,14) 0xc0123456 1"}));
    delete button;
  }
}

TEST_F(ColorButtonTest, ContentSizeIs32By16StyleUnits) {
  YColorButton* button = Make();
  std::int32_t width = 0, height = 0;
  button->GetContentSize(width, height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  TestStyle doubled(2.0);
  window->SetStyle(&doubled);
  button->GetContentSize(width, height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  // The style is a local of this test, so the window has to let go of it before the test ends.
  window->SetStyle(nullptr);
}

}  // namespace

}  // namespace color_button_test
