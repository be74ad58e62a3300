#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YCaption.h"
#include "gui/controls/menus/YMenuItem.h"

// A menu row that shows the caption (shared, not copied) and gives value as its choice; no help
// text, icon number or command of its own.
std::unique_ptr<YMenuItem> MakeMenuItem(const YCaptionRef& caption, std::int32_t value);
