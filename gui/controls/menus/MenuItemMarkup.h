#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The rich-text row of a menu item: the icon centred in the first cell, the caption text in bold
// with the help text under it at half opacity in the second. The caption text is escaped (it is
// shown literally, optionally wrapped in bold once more); the help text is mark-up and goes in as
// given. Icon -1 (or any id outside the standard icons) leaves the first cell empty.
YString BuildMenuItemMarkup(const YString& text, const YString& help, std::int32_t icon, bool bold);

// A one-row table of an icon cell and a text cell, the row of icon lists and menus: the text
// escaped (shown literally), with bold a "<b>" before it; icon -1 (or any id outside the standard
// icons) leaves the icon cell empty.
YString FormatIconRow(const YString& text, std::int32_t icon, bool bold);
