/*
 * Provides the explicit instantiation behind the header's extern template for phase values.
 */
#include "modulation/parameters/YPhaseParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YPhaseValue>;
