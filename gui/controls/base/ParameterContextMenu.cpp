/*
 * Builds the menu from the host's state, waits for the choice and carries it out before returning.
 * RunRightButton comes first in a click's path and may reset without any menu.
 */
#include "gui/controls/base/ParameterContextMenu.h"

#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/windows/YInputEvent.h"

bool ParameterContextMenu::Show(YControl& host, const std::function<void()>& reset) {
  YControlMenuService* menus = GetControlMenuService();
  if (menus == nullptr) return false;
  std::vector<YControlMenuItem> items{
      {YString("Default value"), YString("Resets the parameter to its default value."), 116, kDefaultValueCommand}};
  if (!host.GetHelpText().IsEmpty())
    items.push_back({YString("Help"), YString("Displays information about the parameter."), 30, kHelpCommand});
  switch (menus->ShowMenu(host, items)) {
    case kDefaultValueCommand:
      // Runs before Show returns, so whatever reset captures by reference need only outlive this
      // call.
      reset();
      return true;
    case kHelpCommand:
      try {
        host.ShowHelpFor(0, &host);
      } catch (const YException&) {
        // Broken mark-up in a stored help text: no window.
      }
      return true;
    default:
      return false;
  }
}

bool ParameterContextMenu::IsExactlyControl(std::uint8_t modifiers) {
  // The mask drops bits outside the modifier keys; comparing with equality instead of testing the
  // bit makes Ctrl plus another modifier fail.
  return (modifiers & YInputEvent::kModifierKeys) == YInputEvent::kControl;
}

void ParameterContextMenu::RunRightButton(YControl& host, std::uint8_t modifiers, const std::function<void()>& reset) {
  if (IsExactlyControl(modifiers)) {
    reset();
    return;
  }
  Show(host, reset);
}
