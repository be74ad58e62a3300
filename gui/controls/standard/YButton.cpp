#include "gui/controls/standard/YButton.h"

#include <algorithm>

#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::uint8_t kKeyModifiers = YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift;

struct StandardButton {
  const char* caption;
  std::int32_t modalValue;
};
constexpr StandardButton kStandardButtons[] = {{"Ok", 1}, {"Cancel", 2}, {"Close", 2},
                                               {"Yes", 3}, {"No", 4},     {"Process", 0}};
constexpr std::uint32_t kProcessIcon = 113;

}  // namespace

YButton::YButton(YControl* parent, const YString& name, const YCaptionRef& caption) : YButtonBase(parent, name) {
  ResetState();
  // Shares the caption and centres it.
  SetText(caption);
}

YButton::YButton(YControl* parent, const YString& name, std::uint32_t kind) : YButtonBase(parent, name) {
  ResetState();
  if (kind < std::size(kStandardButtons)) {
    YCaptionRef caption(kStandardButtons[kind].caption, YCaption::kSingleLineCentred);
    if (kind == kProcess) {
      YCaption& edited = caption.Edit();
      edited.SetStdIcon(kProcessIcon);
      edited.IconPlacement = YCaption::kIconLeft;
    }
    SetText(caption);
    modalValue = kStandardButtons[kind].modalValue;
  } else {
    TextLockHold lock(*this);
    AdjustCaption(*GetCaptionRef());
  }
  YSize minimal = GetMinimalClientSize();
  minimal.height = std::max(minimal.height, 24);
  SetMinimalClientSize(minimal);
}

void YButton::ResetState() {
  stateFlags = kClickToggles;
  hasSwitchedCaption = false;
  styleFlags &= std::uint8_t(~(kColored | kExplicitColorAlways | kDefaultButton));
  SetFlag(flags::kRepaintsOnHover, true);
  SetFlag(flags::kTextShadow, false);
  switched.Set(0);
  alternate.Set(0);
  groupValue = nullptr;
  switchedValue = 0;
  unswitchedValue = -1;
  highlightLevel = 255;
  opacity = 255;
  forcedHighlight = -1;
  colorIndex = -1;
  explicitColorSet = 0;
  modalValue = 0;
  SetControlType(style::kLookButton);
}

void YButton::MakeDefault() {
  styleFlags |= kDefaultButton;
  SetFont(1);
  GetWindow()->DefaultButtons().push_back(this);
}

bool YButton::IsOn() const {
  if (groupValue != nullptr) return *groupValue == switchedValue;
  return switched.Get() != 0;
}

void YButton::SwitchInGroup() {
  if (*groupValue != switchedValue) {
    *groupValue = switchedValue;
  } else if ((stateFlags & kUnswitchable) != 0) {
    *groupValue = unswitchedValue;
  } else {
    return;
  }
  Invalidate();
}

void YButton::SetOwnState(bool on) {
  if (std::uint8_t(on ? 1 : 0) == switched.Get()) return;
  switched.Set(on ? 1 : 0);
  Invalidate();
}

void YButton::SetSwitched(bool on) {
  if (groupValue != nullptr) {
    SwitchInGroup();
  } else {
    SetOwnState(on);
  }
}

void YButton::SetGroupValue(std::int32_t* value) {
  groupValue = value;
  Invalidate();
}

void YButton::SetSwitchedValue(std::int32_t value) {
  switchedValue = value;
  Invalidate();
}

void YButton::SetUnswitchedValue(std::int32_t value) {
  unswitchedValue = value;
  Invalidate();
}

void YButton::SetShowBackground(bool show) { SetControlType(show ? 8 : 1); }

void YButton::SetAlternate(bool on) {
  if (std::uint8_t(on ? 1 : 0) == alternate.Get()) return;
  alternate.Set(on ? 1 : 0);
  Invalidate();
}

void YButton::ReplaceCaption(std::unique_ptr<YCaptionRef>& member, const YCaptionRef& caption) {
  TextLockHold lock(*this);
  member = std::make_unique<YCaptionRef>(caption);
  AdjustCaption(*member);
}

void YButton::SetSwitchedCaption(const YCaptionRef& caption) {
  ReplaceCaption(switchedCaption, caption);
  hasSwitchedCaption = true;
  InvalidateFromAnyThread();
}

void YButton::SetAlternateCaption(const YCaptionRef& caption) {
  ReplaceCaption(alternateCaption, caption);
  InvalidateFromAnyThread();
}

void YButton::SetIcon(const YCaptionRef& caption) {
  ReplaceCaption(wideCaption, caption);
  InvalidateFromAnyThread();
}

void YButton::SetWideCaption(const YCaptionRef& caption) { ReplaceCaption(wideCaption, caption); }

void YButton::ClearSwitchedCaption() {
  hasSwitchedCaption = false;
  InvalidateFromAnyThread();
}

YCaptionRef YButton::GetWideCaption() {
  TextLockHold lock(*this);
  return *wideCaption;
}

void YButton::AdjustCaption(YCaptionRef& caption) { caption.Edit().ContentPlacement = 0; }

YCaptionRef YButton::GetCaption(YDrawer* drawer, YSize available) {
  TextLockHold lock(*this);
  if (available.width > 0 && drawer != nullptr && (stateFlags & kUseWideCaption) != 0) {
    // An empty wide caption measures 0 wide and would fit anywhere: it is never shown for the caption.
    const YSize wide = YCaption::GetSize(*wideCaption, *drawer);
    if (wide.width > 0 && wide.width <= available.width && wide.height <= available.height) return *wideCaption;
  }
  if (alternate.Get() != 0) return *alternateCaption;
  if (hasSwitchedCaption && switched.Get() != 0) return *switchedCaption;
  return *GetCaptionRef();
}

void YButton::Click(YPoint position) {
  if ((stateFlags & (kSwitchable | kClickToggles)) == (kSwitchable | kClickToggles)) {
    if (groupValue != nullptr) {
      SwitchInGroup();
    } else {
      switched.Set(switched.Get() != 0 ? 0 : 1);
      Invalidate();
    }
  }
  Post(Events().Changed);
  if (modalValue == 0) {
    Post(ActionEvent(), position);
    return;
  }
  // The action runs before the window ends; a handler may delete the button.
  bool destroyed = false;
  destroyedDuringAction = &destroyed;
  Fire(ActionEvent(), position);
  if (destroyed) return;
  destroyedDuringAction = nullptr;
  EndModal(modalValue);
}

YButton::~YButton() {
  if (destroyedDuringAction != nullptr) *destroyedDuringAction = true;
}

bool YButton::OnPress(YPoint) { return true; }

void YButton::OnRelease(YPoint position) {
  if (HitsVisibleArea(*this, position)) Click(position);
}

void YButton::OnKeyPress(YPoint) {}

void YButton::OnKeyRelease(YPoint position) { Click(position); }

void YButton::UpdatePlacement() {
  YButtonBase::UpdatePlacement();
  stateFlags &= std::uint8_t(~(kPressedByMouse | kPressedByKey));
}

std::int32_t YButton::OnEvent(YInputEvent* event) {
  const YPoint position{event->x, event->y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick: {
      const std::uint8_t keys = event->modifiers & kKeyModifiers;
      const std::uint8_t ctrlAlt = YInputEvent::kControl | YInputEvent::kAlt;
      if ((keys & ctrlAlt) == ctrlAlt && keys != kKeyModifiers) return 1;
      stateFlags |= kPressedByMouse;
      if (!OnPress(position)) stateFlags &= std::uint8_t(~kPressedByMouse);
      Invalidate();
      return 1;
    }
    case YInputEvent::kLeftUp:
      if ((stateFlags & kPressedByMouse) != 0) {
        stateFlags &= std::uint8_t(~kPressedByMouse);
        RefreshLayout();
        OnRelease(position);
      }
      return 1;
    case YInputEvent::kKeyDown:
      if (event->key != virtual_keys::kEnter) break;
      // The relayout first: a relayout cancels a press, and this one is the button's own.
      RefreshLayout();
      stateFlags |= kPressedByKey;
      OnKeyPress(position);
      return 1;
    case YInputEvent::kKeyUp:
      if (event->key != virtual_keys::kEnter) break;
      // Only the key-down this button saw: a key-up left over from a dialog that just closed on
      // its key-down clicks nothing.
      if ((stateFlags & kPressedByKey) != 0) {
        stateFlags &= std::uint8_t(~kPressedByKey);
        RefreshLayout();
        OnKeyRelease(position);
      }
      return 1;
    default:
      break;
  }
  return YButtonBase::OnEvent(event);
}

std::int32_t YButton::OnUnhandledEvent(YInputEvent* event) {
  const YPoint position{event->x, event->y};
  if (event->key == virtual_keys::kEnter && event->type == YInputEvent::kKeyDown) {
    OnKeyPress(position);
    RefreshLayout();
    stateFlags |= kPressedByKey;
    return 1;
  }
  if (event->key == virtual_keys::kEnter && event->type == YInputEvent::kKeyUp) {
    if ((stateFlags & kPressedByKey) != 0) {
      stateFlags &= std::uint8_t(~kPressedByKey);
      RefreshLayout();
      OnKeyRelease(position);
    }
    return 1;
  }
  return YButtonBase::OnUnhandledEvent(event);
}

void YButton::ExportSubWindowHelp(YHelpExport& help) {
  YHelpExportArgs args;
  args.control = this;
  args.help = &help;
  HelpExportEvent.ExecuteImmediately(args);
}
