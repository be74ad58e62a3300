#pragma once

#include <memory>
#include <vector>

#include "gui/drawing/fonts/YFontDescription.h"

// A list of fonts as requests search it: sorted by face name without regard to case, upright
// before italic and regular before bold within a name.
using FontList = std::vector<std::unique_ptr<YFontDescription>>;

void SortFontList(FontList& list);
// The entry of that name with exactly the styles, else with allowOtherStyle the first of the name;
// nameFound tells whether the list has the name at all.
const YFontDescription* FindInFontList(const FontList& list, const YString& name, bool bold, bool italic,
                                       bool allowOtherStyle, bool& nameFound);
