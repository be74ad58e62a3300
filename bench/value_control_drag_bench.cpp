// One drag step of a knob, as the mouse moves: the move dispatched through the window to the knob,
// its units by StepBy, Actualise (the caption rebuilt) and the invalidation, with the pointer
// put back on the anchor; against setting the same knob's position directly (the editor's
// SetNormalized, which rebuilds the caption too, and Invalidate): what the drag adds is the
// routing of the move and the warp.
#include <memory>

#include "bench/Comparison.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/support/ForwardingWindowBackend.h"
#include "tests/support/StubStyle.h"
#include "values/YDoubleValue.h"

namespace {

// The headless back end without its call log, which a real display does not keep: the warp moves
// the pointer, the cursor is left as it is.
class QuietBackend final : public platform::ForwardingWindowBackend<platform::HeadlessWindowBackend> {
 public:
  QuietBackend() : ForwardingWindowBackend(std::make_unique<platform::HeadlessWindowBackend>()) {}
  void WarpPointer(const platform::NativePoint& point) override { inner->SetPointerPosition(point); }
  void SetCursor(platform::NativeWindowId, platform::NativeCursorShape) override {}
};

void BM_KnobDragStep(benchmark::State& state) {
  YDesktopControl::InstallAsRootControlFactory();
  YWindowsModule module;
  module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<QuietBackend>()));
  StubStyle style;
  YDesktopControl::Of(&module)->SetDefaultStyle(&style);
  YControl window(YDesktopControl::Of(&module), YString("W"));
  window.SetSize({200, 200});
  window.CreateNativeWindow({100, 100, 299, 299}, false);
  window.ShowNativeWindow();
  auto* value = new YDoubleValue();
  value->SetNormalized(0.5);
  auto* knob = new YKnob(&window, YString("Knob"), value, true);
  knob->Place({50, 50}, {60, 60});
  window.LayoutWindow();

  YInputEvent press;
  press.type = YInputEvent::kLeftDown;
  press.x = 80;
  press.y = 80;
  press.target = &window;
  window.DispatchEvent(&press);
  // Up and down by a pixel in turn, so the value stays inside its range.
  YInputEvent move;
  move.type = YInputEvent::kMouseMove;
  move.x = 80;
  move.modifiers = YInputEvent::kLeftButton;
  move.target = &window;
  CompareWithReference(
      state,
      [&](int i) {
        move.y = (i & 1) != 0 ? 81 : 79;
        window.DispatchEvent(&move);
      },
      [&](int i) {
        knob->SetNormalized((i & 1) != 0 ? 0.5 : 0.504, false);
        knob->Invalidate();
      });
  benchmark::DoNotOptimize(knob->GetValue()->GetNormalized());
  YWindowsModule::SetRootControlFactory(nullptr);
}

BENCHMARK(BM_KnobDragStep);

}  // namespace
