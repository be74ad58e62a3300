#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "gui/editors/graph/YGraphView.h"

// Points from a formula of x: the view's points are replaced by count points (2 to 256) at equal
// steps over the x range, each at the formula's value clamped into the y range, or at min Y where
// the value is not a number. A text that does not parse raises the parser's YException and
// changes nothing.
void GenerateFromExpression(YGraphEditor::GraphView& view, const YString& text, std::int32_t count);
