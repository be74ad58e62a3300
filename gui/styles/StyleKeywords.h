#pragma once

#include "foundation/text/YKeywordTable.h"

// The words style definitions store their choices in: the index is the stored value, so spelling
// and order belong to the stored form of every style file.

// "gradienttype" of style shape templates.
extern YKeywordTable<8> GradientTypeKeywords;

// "cornertype" of style shape templates.
extern YKeywordTable<11> CornerTypeKeywords;

// "inversion" of style shape templates.
extern YKeywordTable<4> InversionKeywords;

// The style metrics by name: the metric attributes of style definitions and the lengths of help
// mark-up ("width=MaxStdIconSizeX"); the index is the metric's.
extern YKeywordTable<50> StyleMetricKeywords;
