// Colour and vector controls take "color" and "value" from descriptions and "color", "x" and
// "y" from saved state and presets. The first byte picks the control; the rest is XML whose first
// child, when there is one, is also loaded as saved state (the editor with its sub-control state
// on) and as a preset. Reading and loading either succeed or raise a YException, the vector stays
// finite and of length 1 or 0, and the editor's components stay bytes that agree with its colour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "foundation/graphics/YColor.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/colors/YVector2DEditor.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

using Fixture = HeadlessGUIFixture<StubStyle>;

void CheckLimits(YControl& control, std::uint8_t kind) {
  if (kind == 0) {
    auto& editor = static_cast<YColorEditor&>(control);
    for (std::int32_t i = 0; i < YColorEditor::kComponentCount; ++i) {
      const std::int32_t component = editor.GetComponent(YColorEditor::Component(i));
      FuzzCheck(component >= 0 && component <= 255);
    }
    FuzzCheck(editor.GetComponentColor() == editor.GetColor());
  } else if (kind == 2) {
    const YVector2D v = static_cast<YVector2DEditor&>(control).GetVector();
    FuzzCheck(std::isfinite(v.x) && std::isfinite(v.y));
    const double length = std::hypot(v.x, v.y);
    FuzzCheck(length == 0.0 || std::abs(length - 1.0) < 1e-9);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size < 1) return 0;
  const std::uint8_t kind = data[0] % 3;
  YXMLItem description;
  YMemoryStream stream;
  stream.Attach(data + 1, static_cast<std::int64_t>(size - 1));
  try {
    description.ReadXML(stream);
  } catch (const YException&) {
    return 0;
  }
  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  window->SetSize({700, 500});
  const YString name = YString::Literal("Fuzzed");
  YControl* control = kind == 0   ? static_cast<YControl*>(new YColorEditor(window.get(), name))
                      : kind == 1 ? static_cast<YControl*>(new YColorSelectButton(window.get(), name))
                                  : static_cast<YControl*>(new YVector2DEditor(window.get(), name));
  Guarded([&] { control->ReadDefinition(description); });
  CheckLimits(*control, kind);
  if (YXMLItem* state = description.GetFirstSubItem()) {
    control->SetFlag(flags::kSaveSubControlState, true);
    Guarded([&] { control->LoadState(*state); });
    CheckLimits(*control, kind);
    Guarded([&] { control->RestorePreset(*state); });
    CheckLimits(*control, kind);
    if (kind == 0) {
      YCaptionRef caption;
      Guarded([&] { static_cast<YColorEditor*>(control)->ReadPresetName(*state, caption); });
    }
  }
  YXMLItem saved;
  Guarded([&] { control->SaveState(saved); });
  Guarded([&] { window->LayoutWindow(); });
  CheckLimits(*control, kind);
  return 0;
}
