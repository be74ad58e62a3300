#include "gui/styles/StyleScales.h"

#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyledControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace style {

double GetBaseScale() { return SanitizeScale(YWindows::GetBaseScale()); }

double GetWindowScale(const YStyledControl* window) {
  // Asked before every style query of a control: a realised window answers from its own record.
  YWindowClient* client = window != nullptr ? window->GetWindowClient() : nullptr;
  const YWindowDrawer* record = client != nullptr ? YWindowSystem::GetWindowRecord(*client) : nullptr;
  return record != nullptr ? SanitizeScale(record->scale) : GetBaseScale();
}

}  // namespace style
