/*
 * Instantiates the signed-double parameter template here once, matching the header's extern
 * declaration.
 */
#include "modulation/modulators/YBipolarParameter.h"

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YSignedDoubleValue>;
