/*
 * Runs one text drag between controls: starting it records source and text in the shared slot,
 * finishing it empties the slot, offers the text to the target and tells the source the outcome.
 */
#include "gui/controls/base/YControlDrag.h"

#include "foundation/system/Guard.h"
#include "gui/controls/base/YControl.h"

YControlDrag& YControlDrag::Get() {
  static YControlDrag drag;
  return drag;
}

void YControlDrag::Begin(YControl* dragSource, const YString& text) {
  source = dragSource;
  data = text;
}

void YControlDrag::Clear() {
  source = nullptr;
  data = YString();
}

void YControl::StartDragDrop(YControl* source, const YString& data) {
  Guarded("YControl::StartDragDrop", [&] {
    YControlDrag::Get().Begin(source, data);
    // The control under the pointer takes the pointer events from now on.
    if (source != nullptr) source->ReleaseCaptureChain();
  });
}

void YControl::FinishDragDrop(YControl* target, const YInputEvent& release) {
  Guarded("YControl::FinishDragDrop", [&] {
    YControlDrag& drag = YControlDrag::Get();
    YControl* source = drag.GetSource();
    // Copied because GetData returns a reference to the slot's own string, which Clear overwrites.
    const YString data(drag.GetData());
    // Cleared before the callbacks, so they find no drag running and one they start is not wiped
    // here.
    drag.Clear();
    if (source != nullptr) {
      const YPoint at = target->GetWindowPosition();
      // Relative to the target: release.x 130 with at.x 100 gives 30.
      const YPoint point{release.x - at.x, release.y - at.y};
      const bool accepted = target->AcceptDrop(source, YString(data), point) != 0;
      source->OnDragFinished(target, YString(data), point, accepted);
      source->SetFlag(flags::kLeftHeld, false);
      source->ReleaseCaptureChain();
      source->Invalidate();
    }
    target->SetFlag(flags::kLeftHeld, false);
    target->ReleaseCaptureChain();
  });
}
