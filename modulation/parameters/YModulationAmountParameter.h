#pragma once

#include "modulation/parameters/YBipolarSquareFormat.h"
#include "plugin/parameters/YFormattedParameter.h"

class YParameterLink;

extern template class YFormattedParameterOf<YBipolarSquareFormat>;

// The amount by which one modulation source moves its destination: a continuous value whose
// positions follow YBipolarSquareFormat. Stored as a double under its key and, with a link, the
// link's transformation in the child "MOD" + key, which is removed again when it stays empty.
class YModulationAmountParameter : public YFormattedParameterOf<YBipolarSquareFormat> {
 public:
  YModulationAmountParameter() = default;
  explicit YModulationAmountParameter(double& variable) : YFormattedParameterOf(variable) {}

  // The link whose transformation the amount stores; null for none.
  void SetLink(YParameterLink* link);
};
