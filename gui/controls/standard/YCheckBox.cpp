/*
 * Runs the check box from input to state. A press or Enter goes through Toggle to SetCheck, which
 * writes the state byte, repaints and lets UpdateGroup bring the other boxes of a group in line;
 * Toggle then reports the change. The byte is reached through a pointer to the box's own storage
 * or to a linked byte, so each write also reaches a linked owner. Loading and resetting write the
 * byte directly and set the changed mark.
 */
#include "gui/controls/standard/YCheckBox.h"

#include <vector>

#include "foundation/system/YException.h"
#include "foundation/text/YHashedName.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/controls/standard/YCheckBoxGroup.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// For example, -5 gives 1 and 7 gives 2, while 0 and 1 stay.
std::int8_t Normalised(std::int8_t state) { return state < 0 ? 1 : state >= 2 ? 2 : state; }

YCaptionRef ClearedCaption() {
  YCaptionRef caption;
  caption.Edit().ContentPlacement = YCaption::kFillRect;
  return caption;
}

}  // namespace

YCheckBox::YCheckBox(YControl* parent, const YString& name, const YCaptionRef& caption, const YBoolRef& ref)
    : YTextControl(parent, name, caption), checkedImage(std::make_unique<YCaptionRef>(ClearedCaption())) {
  // Linking comes first so that the normalising below acts on the byte in force: a linked byte
  // holding 7 is itself rewritten to 2, which then becomes the default.
  Link(ref);
  *state = Normalised(*state);
  changedMark = 1;
  defaultState = *state;
  SetControlType(style::kLookCheckBox);
  SetLayoutRatio(GetLayoutRatioX(), 0);
  SetFlag(flags::kTextShadow, false);
  SetFlag(flags::kRepaintsOnHover, true);
  SetCaptionOpacity(180);
}

YCheckBox::~YCheckBox() {
  // A group must not keep a box that is gone: a sibling's SetCheck would write through it.
  if (group != nullptr) group->Remove(this);
}

// A target replaces the byte in use. A plain value is written into the byte already in use, even a
// linked one. With neither, the box returns to its own byte and whatever that holds.
void YCheckBox::Link(const YBoolRef& ref) {
  if (ref.target != nullptr) {
    state = ref.target;
    changedMark = 1;
  } else if (ref.hasValue != 0) {
    *state = ref.value;
    changedMark = 1;
  } else {
    state = &ownState;
  }
}

void YCheckBox::LinkCheck(const YBoolRef& ref) {
  const std::int8_t* oldByte = state;
  // The value has to be copied before Link, which may write through this same byte and would leave
  // nothing to compare with.
  const std::int8_t oldValue = *state;
  Link(ref);
  if (state == oldByte && *state == oldValue) return;
  Invalidate();
  if (group != nullptr && *state != 0) UpdateGroup();
}

void YCheckBox::UpdateGroup() {
  for (YCheckBox* member : group->boxes) {
    const std::int8_t shown = member == this ? 1 : 0;
    // Members already showing the right value are neither marked nor repainted. When B is checked
    // while A was on, A goes from 1 to 0 and B stays at 1.
    if (*member->state == shown) continue;
    *member->state = shown;
    member->changedMark = 1;
    member->Invalidate();
  }
  group->current = this;
}

void YCheckBox::SetCheck(std::int8_t value) {
  // The mark is set even when the value is the same, before the early return.
  changedMark = 1;
  if (value == *state) return;
  *state = value;
  Invalidate();
  // This runs for 0 as well: a click on the checked box of a group writes 0, and UpdateGroup puts
  // the 1 back.
  if (group != nullptr) UpdateGroup();
}

void YCheckBox::Toggle() {
  // A three-state box cycles 0, 1, 2, 0; any other goes to 0 from every value but 0.
  const std::int8_t next = (options & kThreeState) != 0 ? std::int8_t((*state + 1) % 3) : std::int8_t(*state == 0);
  SetCheck(next);
  ExecuteOnChange(*this);
}

const YCaptionRef* YCheckBox::GetStateImage(std::int32_t which) const {
  switch (which) {
    case 0:
      return imageSet[0] ? uncheckedImage.get() : nullptr;
    case 1:
      return imageSet[1] ? checkedImage.get() : nullptr;
    case 2:
      return imageSet[2] ? thirdStateImage.get() : nullptr;
    default:
      throw YException(YString("Invalid checkbox state to get image to."));
  }
}

bool YCheckBox::OnRightClick(const YInputEvent* event) {
  // The menu's own command calls back with a null event, which skips this branch and resets the
  // box instead of opening the menu again.
  if (event != nullptr && !ParameterContextMenu::IsExactlyControl(event->modifiers)) {
    return ShowContextMenu();
  }
  if (defaultState == *state) return false;
  SetCheck(std::int8_t(defaultState));
  ExecuteOnChange(*this);
  Actualise();
  return true;
}

bool YCheckBox::ShowContextMenu() {
  return ParameterContextMenu::Show(*this, [this] { OnRightClick(nullptr); });
}

std::int32_t YCheckBox::OnEvent(YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kLeftDown:
      // A press outside the visible area is still consumed, but toggles nothing.
      if (HitsVisibleArea(*this, {event->x, event->y})) Toggle();
      return 1;
    case YInputEvent::kRightUp:
      OnRightClick(event);
      return 1;
    case YInputEvent::kKeyDown:
      if (event->key != virtual_keys::kEnter) break;
      Toggle();
      return 1;
    case YInputEvent::kKeyUp:
      if (event->key != virtual_keys::kEnter) break;
      // The key press has already toggled the box, so the release is just consumed and does not
      // reach the base class.
      return 1;
    default:
      break;
  }
  return YTextControl::OnEvent(event);
}

void YCheckBox::ReadDefinition(YXMLItem& node) {
  YTextControl::ReadDefinition(node);
  if (node.HasAttribute("threestate"))
    options = std::uint8_t(node.GetAttribute().AsBool() ? options | kThreeState : options & ~kThreeState);
  // This sets only the value a later reset returns to; the shown state changes through "check"
  // alone.
  if (node.HasAttribute("default")) defaultState = node.GetAttribute().AsBool() ? 1 : 0;
  if (node.HasAttribute("check")) SetCheck(node.GetAttribute().AsBool() ? 1 : 0);
  if (node.HasAttribute("radiobutton"))
    options = std::uint8_t(node.GetAttribute().AsBool() ? options | kRadioButton : options & ~kRadioButton);
}

bool YCheckBox::SaveState(YXMLItem& node) {
  YTextControl::SaveState(node);
  YVariant value;
  value.SetInt8(*state);
  node.SetAttribute("check", value);
  return true;
}

void YCheckBox::LoadState(YXMLItem& node) {
  YTextControl::LoadState(node);
  *state = node.HasAttribute("check") ? Normalised(std::int8_t(node.GetAttribute().AsInt32()))
                                      : std::int8_t(defaultState);
  changedMark = 1;
}

void YCheckBox::ResetSavedState() {
  YTextControl::ResetSavedState();
  *state = std::int8_t(defaultState);
  changedMark = 1;
}
