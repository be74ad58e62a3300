#include "gui/controls/base/YDesktop.h"

YDesktop* YDesktop::Of(YWindowsModule* module) {
  return module != nullptr ? dynamic_cast<YDesktop*>(module->GetRootControl()) : nullptr;
}
