#include "gui/controls/base/YControlDrag.h"

#include "gui/controls/base/YControl.h"

YControlDrag& YControlDrag::Get() {
  static YControlDrag drag;
  return drag;
}

void YControlDrag::Begin(YControl* dragSource, const YString& text) {
  source = dragSource;
  data = text;
}

void YControlDrag::Finish(YControl* target, YPoint windowPoint) {
  YControl* from = source;
  const YString text(data);
  Clear();
  if (from == nullptr) return;
  if (target != nullptr) {
    const YPoint at = target->GetWindowPosition();
    target->AcceptDrop(from, text, {windowPoint.x - at.x, windowPoint.y - at.y});
  }
  from->OnDragFinished(text);
}

void YControlDrag::Clear() {
  source = nullptr;
  data = YString();
}
