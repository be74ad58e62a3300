/*
 * Holds the two installed service pointers for the whole program; the setters just replace them,
 * so the installer keeps ownership and lifetime.
 */
#include "gui/controls/base/YControlServices.h"

namespace {

YControlMenuService* menuService = nullptr;
YControlHelpService* helpService = nullptr;

}  // namespace

YControlMenuService* GetControlMenuService() { return menuService; }
void SetControlMenuService(YControlMenuService* service) { menuService = service; }
YControlHelpService* GetControlHelpService() { return helpService; }
void SetControlHelpService(YControlHelpService* service) { helpService = service; }
