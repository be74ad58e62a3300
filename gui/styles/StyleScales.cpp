#include "gui/styles/StyleScales.h"

#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyledControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace style {

double GetBaseScale() { return SanitizeScale(YWindows::GetBaseScale()); }

double GetWindowScale(const YStyledControl* window) {
  YWindows* windows = YWindows::Get();
  YWindowClient* client = window != nullptr ? window->GetWindowClient() : nullptr;
  if (windows == nullptr || windows->GetWindowSystem() == nullptr || client == nullptr) return GetBaseScale();
  const YWindowDrawer* record = windows->GetWindowSystem()->GetWindowRecord(*client);
  return record != nullptr ? SanitizeScale(record->scale) : GetBaseScale();
}

}  // namespace style
