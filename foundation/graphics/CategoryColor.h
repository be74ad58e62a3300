#pragma once

#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"

// The colour of any category or effect name that CategoryColor does not know; callers that have
// a colour of their own use it when they get this one.
constexpr YColor kDefaultCategoryColor = YColor::FromRGB(79, 108, 127);

// The colour of a plug-in category or effect name: a whole known category name first (case and
// accents ignored), then a known word anywhere in the name (ASCII case ignored), else
// kDefaultCategoryColor. Always opaque.
YColor CategoryColor(const YString& name);
