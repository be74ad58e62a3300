/*
 * Edits a linked value in steps, by wheel notches or through a chooser. The arrow buttons and the
 * Up and Down keys go through StepValue, the wheel through OnWheel; both ask the value to change
 * itself and go on only if it reports a change. OnEvent picks the input the control takes and
 * hands the rest to YValueEditor. The arrows exist only when asked for at construction, so code
 * that reads rightButton has to check it for null first.
 */
#include "gui/controls/standard/YSwitcher.h"

#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/CursorKinds.h"
#include "values/YValue.h"

namespace {

using namespace virtual_keys;

template <class Handler>
YRepeaterButton* MakeArrow(YSwitcher& owner, const char* name, const char* icon, Handler handler) {
  // Each arrow gets a layout of its own, and both ask for the right side, so the pair sits
  // together at that edge instead of around the text.
  auto* layout = new YSideLayout(&owner, YSideLayout::kRight);
  const std::int32_t iconId = Vocabularies::Icon.Lookup(YString::Literal(icon));
  auto* button = new YRepeaterButton(&owner, YString::Literal(name),
                                     YCaption::FromStdIcon(std::uint32_t(iconId), 0), &owner, handler);
  button->SetControlType(style::kLookNoBackground);
  button->SetFlag(flags::kUseParentHelp, true);
  layout->AddControl(*button);
  return button;
}

const char* const kSwitcherHelpItems[] = {
    "<control>Left mouse button</control> shows a menu with list of all possible values. This function might be "
    "unavailable in certain cases when the number of possible values is too high.",
    "<control>Right mouse button</control> shows a menu with additional options. Hold <control>ctrl/cmd</control> "
    "to select the default value.",
    "<control>Up</control> and <control>Down</control> arrow keys, <control>buttons</control> in the control and "
    "<control>mouse-wheel</control> increase or decrease the value.",
};

}  // namespace

YSwitcher::YSwitcher(YControl* parent, const YString& name, YValue* value, bool ownsValue, bool withArrows)
    : YValueEditor(parent, name, value, ownsValue, nullptr, false) {
  SetFlag(flags::kTabStop, true);
  SetControlType(style::kLookSwitcher);
  SetOpacityMetric(kMetricOpacity);
  SetColorMetric(kMetricTint);
  if (withArrows) {
    rightButton = MakeArrow(*this, "Right", "righttriangle", &YSwitcher::OnRightClicked);
    leftButton = MakeArrow(*this, "Left", "lefttriangle", &YSwitcher::OnLeftClicked);
  }
  // The width ratio is kept and the height ratio becomes 0, so the switcher asks for no share of
  // extra height.
  SetLayoutRatio(GetLayoutRatioX(), 0);
}

void YSwitcher::StepValue(std::int32_t count) {
  YValue* edited = GetValue();
  if (edited == nullptr || !edited->Step(count, 0)) return;
  // The text is brought up to date before the change event, so that handlers find the control
  // already showing the new value.
  Actualise();
  ExecuteOnChange(*this);
}

std::int32_t YSwitcher::OnRightClicked(YControlEventArgs&) {
  StepValue(1);
  return 0;
}

std::int32_t YSwitcher::OnLeftClicked(YControlEventArgs&) {
  StepValue(-1);
  return 0;
}

void YSwitcher::OnWheel(std::int32_t delta) {
  YValue* edited = GetValue();
  if (edited == nullptr) return;
  // The value receives a count of notches, not the raw delta, and through WheelStep instead of
  // Step, so it can treat the wheel differently from the keys.
  const std::int32_t steps = WheelNotches(delta);
  if (!edited->WheelStep(steps)) return;
  Actualise();
  ExecuteOnChange(*this);
}

void YSwitcher::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  SetControlHelpNames(node, "Switcher",
               "Switcher is an alternative to a tracker or knob control, but it has a limited set of values.");
  for (const char* text : kSwitcherHelpItems) AddControlHelpItem(node, text);
}

std::int32_t YSwitcher::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  // Event positions count from the window, while GetClientRect counts from the control: a pointer
  // at x 130 over a control placed at x 100 becomes 30.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  const bool linked = GetValue() != nullptr;
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick:
      if (!InsideRect(GetClientRect(), point)) break;
      // The press is taken in the same cases in which the release below opens the chooser: there
      // is a value, or no arrow is visible.
      if (rightButton == nullptr || !rightButton->HasFlag(flags::kVisible) || linked) return 1;
      break;
    case YInputEvent::kLeftUp: {
      if (!InsideRect(GetClientRect(), point)) break;
      const bool arrowsShown = rightButton != nullptr && rightButton->HasFlag(flags::kVisible);
      if (arrowsShown && !linked) break;
      ShowValueChooser();
      return 1;
    }
    case YInputEvent::kRightUp:
      if (!InsideRect(GetClientRect(), point)) break;
      // The menu, or a reset that reports the change itself.
      ResetOrShowMenu(linked ? event : nullptr);
      return 1;
    case YInputEvent::kWheel:
      if ((event->modifiers & YInputEvent::kModifierKeys) != 0) break;
      OnWheel(event->wheelDelta);
      return 1;
    case YInputEvent::kKeyDown:
      if (event->key == kEnter) {
        if (!linked) break;
        ShowValueChooser();
        return 1;
      }
      if (event->key == kUp || event->key == kDown) {
        // The key counts as handled even when there is no value or the value did not move.
        StepValue(event->key == kUp ? 1 : -1);
        return 1;
      }
      break;
    // Releases are taken for the same keys as presses, so the base class does not get a release
    // whose press it never saw.
    case YInputEvent::kKeyUp:
      if (event->key == kEnter) {
        if (!linked) break;
        return 1;
      }
      if (event->key == kUp || event->key == kDown) return 1;
      break;
    default:
      break;
  }
  return YValueEditor::OnEvent(event);
}

std::int32_t YSwitcher::GetCursorShape(YPoint point) {
  if (GetValue() != nullptr) return kCursorHand;
  return YValueEditor::GetCursorShape(point);
}
