/*
 * Provides the single explicit instantiation that the header's extern template declaration refers
 * to.
 */
#include "modulation/parameters/YLinearGainParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YGainValue>;
