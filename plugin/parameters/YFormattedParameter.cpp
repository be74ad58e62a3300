/*
 * Compiles the continuous parameter's members for four value types, since the header declares
 * these members without defining them.
 */
#include "plugin/parameters/YFormattedParameter.h"

#include "plugin/links/YLinkDoubleValue.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YDoubleValue>;
template class YFormattedParameterOf<YPercentValue>;
template class YFormattedParameterOf<YLogarithmicValue>;
template class YFormattedParameterOf<YLinkDoubleValue>;
