/*
 * Handles a press and its release itself and passes other events straight to YControl, so the
 * knob's own event handling is not reached. ReadTemplate runs the knob's reading first, then
 * replaces the frame height and the control height.
 */
#include "gui/binding/skinned/YSkinnedKnobButton.h"

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/windows/YInputEvent.h"
#include "storage/tree/YXMLItem.h"

YSkinnedKnobButton::YSkinnedKnobButton(YControl* parent, const YString& name)
    : YSkinnedKnob(parent, name, nullptr, false) {
  SetSquareFramesAllowed(false);
  // The held button shows the last frame.
  SetFlag(flags::kShowsPressed, true);
}

void YSkinnedKnobButton::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  YSkinnedKnob::ReadTemplate(node, images);
  // Without images there is no strip to halve, so the base reading's size stays.
  if (normalImages.GetCount() == 0) return;
  // A "height" below 1 counts as absent, as for the knob.
  const std::int32_t height = ReadIntAttribute(node, "height", 0);
  // With no "height", an image 80 high gives frames of 40, one above the other.
  frameHeight = height > 0 ? height : skinned::LargestSize(normalImages).height / 2;
  SetSize({GetSize().width, frameHeight});
}

std::int32_t YSkinnedKnobButton::OnEvent(YInputEvent* event) {
  if (event->type == YInputEvent::kLeftDown) return 1;
  if (event->type == YInputEvent::kLeftUp) {
    const YPoint origin = GetWindowPosition();
    Click({event->x - origin.x, event->y - origin.y});
    return 1;
  }
  return YControl::OnEvent(event);
}

void YSkinnedKnobButton::Click(YPoint position) { Post(Events().Click, position); }
