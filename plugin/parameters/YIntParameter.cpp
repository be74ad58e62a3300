/*
 * Compiles the stepped integer parameter's members for the plain integer value.
 */
#include "plugin/parameters/YIntParameter.h"

#include "plugin/parameters/YIntParameterMembers.h"

template class YIntParameterOf<YIntValue>;
