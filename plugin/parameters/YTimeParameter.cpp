/*
 * Instantiates for YTimeValue the template that the header declares extern.
 */
#include "plugin/parameters/YTimeParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YTimeValue>;
