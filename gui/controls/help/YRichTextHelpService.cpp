/*
 * Runs the free HelpWindowText with the service's prelude and presenter, and logs a YException
 * instead of passing it on.
 */
#include "gui/controls/help/YRichTextHelpService.h"

#include "foundation/system/Diagnostics.h"
#include "foundation/system/YException.h"

void YRichTextHelpService::HelpWindowText(YWindowsModule*, std::int32_t, YControl* control) {
  try {
    ::HelpWindowText(control, prelude, present);
  } catch (const YException& failure) {
    LogDiagnostic(failure.GetMessage());
  }
}
