#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/looks/YTexturedStyleConfiguration.h"
#include "gui/styles/YTexturedStyle.h"

YStyledControl* YStandardControlLooks::CreateSettingsPanel(YTexturedStyle& style, YStyledControl* owner) {
  auto* opener = dynamic_cast<YControl*>(owner);
  if (opener == nullptr) return nullptr;
  auto* window = new YTexturedStyleConfiguration(opener, &style);
  // Opened from another window, it stays open when that one is activated again.
  window->SetFlag(flags::kEndOnDeactivation, false);
  return window;
}
