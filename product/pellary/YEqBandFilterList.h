#pragma once

#include "foundation/containers/YReusedObjectList.h"
#include "product/pellary/YEqBandFilter.h"

// The module's band filters in build order. A build asks for one entry more than it has used,
// allowing the list to shrink, so every rebuild reuses the records of the one before.
class YEqBandFilterList : public YReusedObjectList<YEqBandFilter> {};
