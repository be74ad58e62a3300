#pragma once

#include "foundation/text/YKeywordTable.h"

// The words an envelope control point and a step-shape store their choices in: the index is the
// stored value, so spelling and order belong to the stored form.

// "SmoothingType" of an envelope control point and of a step-shape.
extern YKeywordTable<2> ControlPointSmoothingKeywords;

// "Type" of an envelope control point and of a step-shape.
extern YKeywordTable<13> ControlPointTypeKeywords;
