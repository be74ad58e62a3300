/*
 * Instantiates the amount's base template and ties its Modulation to a link; a new link or null
 * destroys the former store.
 */
#include "modulation/parameters/YModulationAmountParameter.h"

#include <memory>

#include "modulation/parameters/StoreLinkTransformation.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YBipolarSquareFormat>;

void YModulationAmountParameter::SetLink(YParameterLink* link) {
  Modulation = link != nullptr ? std::make_unique<YLinkTransformationStore>(*link) : nullptr;
}
