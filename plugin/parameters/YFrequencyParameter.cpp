/*
 * Compiles the continuous parameter's members for the log-frequency value type.
 */
#include "plugin/parameters/YFrequencyParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YLogFrequencyValue>;
