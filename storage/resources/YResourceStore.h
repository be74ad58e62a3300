#pragma once

#include "storage/resources/YResourceLibrary.h"

// The framework's resource store, a member of the framework state: the embedded resource library,
// loaded when the framework starts and emptied when it stops, or else the module's resource file.
// Read by the style and skin loaders; filled and emptied only under the module registry's lock.
YResourceLibrary& GetResourceStore();
