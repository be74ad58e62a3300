/*
 * Holds the installed looks without owning them; Install replaces the pointer.
 */
#include "gui/styles/YControlLooks.h"

namespace {
YControlLooks* installed = nullptr;
}

YControlLooks* YControlLooks::Get() { return installed; }

void YControlLooks::Install(YControlLooks* looks) { installed = looks; }
