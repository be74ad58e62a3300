#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/YCaption.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/looks/YCaptionButton.h"
#include "gui/editors/graph/YEnvelopeEditor.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "tests/support/StringPrinting.h"

// A captioned envelope editor in the built-in style: its presets bar on its caption row.
namespace envelope_editor_test {
namespace {

class EnvelopeEditorWithPresetsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    services = std::make_unique<YPresetManagerServices>();
  }
  void TearDown() override {
    services.reset();
    ControlTest::TearDown();
  }
  std::unique_ptr<YPresetManagerServices> services;
};
using EnvelopeEditorInBuiltInStyle = BuiltInStyleGolden<EnvelopeEditorWithPresetsTest>;

// The row keeps the height its caption type has in the style, and every button of the bar lies
// inside it with room for the whole of its icon and text, on a small row as on a normal one.
TEST_F(EnvelopeEditorInBuiltInStyle, ThePresetsBarStandsWholeInACaptionRowOfEitherSize) {
  struct Row {
    const char* what;
    std::int32_t type;
    std::int32_t height;
  };
  for (const Row& row : {Row{"small", kSmallCaption, 18}, Row{"normal", kNormalCaption, 24}}) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<YControl> shown = MakeGoldenWindow("EnvelopeGolden", {420, 240});
    ASSERT_NE(shown, nullptr);
    auto* editor = new YEnvelopeEditor(shown.get(), YString::Literal("Transform"), nullptr, YString::Literal("Shape"), 80);
    editor->SetCaptionType(row.type);
    shown->LayoutWindow();
    editor->Place({0, 0}, shown->GetSize());
    editor->UpdatePlacementTree();
    const YControl* panel = nullptr;
    for (const YControl* child : editor->GetChildren())
      if (child->GetName() == YString::Literal("CaptionPanel")) panel = child;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSize().height, row.height);
    const std::int32_t rowTop = panel->GetWindowPosition().y, rowBottom = rowTop + panel->GetSize().height;
    std::vector<std::string> names;
    for (YControl* child : panel->GetChildren()) {
      auto* button = dynamic_cast<YCaptionButton*>(child);
      if (button == nullptr || !button->HasFlag(flags::kVisible)) continue;
      names.push_back(Printable(button->GetName()));
      SCOPED_TRACE(names.back());
      const std::int32_t top = button->GetWindowPosition().y, height = button->GetSize().height;
      EXPECT_GE(top, rowTop);
      EXPECT_LE(top + height, rowBottom);
      // What the button paints its caption into, in its own pixels: inside it, and as tall as the
      // caption, which it clips to that rectangle.
      const YRect& inside = button->GetFrameRect();
      EXPECT_GE(inside.top, 0);
      EXPECT_LT(inside.bottom, height);
      YMeasuringDrawer drawer(*button);
      const std::int32_t captionHeight = YCaption::GetSize(button->GetCaption(nullptr, {}), drawer.Get()).height;
      EXPECT_GE(inside.bottom - inside.top + 1, captionHeight);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Presets", "Previous", "Next", "Random", "Copy", "Paste"}));
  }
}

}  // namespace
}  // namespace envelope_editor_test
