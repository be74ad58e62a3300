#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YString.h"
#include "gui/controls/menus/YMenuItem.h"

// A list or menu row of a standard icon (-1 for none) beside a text shown literally, bold when
// asked, as rich text; the value is what the list's selection handler receives.
std::unique_ptr<YMenuItem> CreateIconListItem(const YString& text, std::int32_t icon, std::int32_t value, bool bold);
