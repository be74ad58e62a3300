#pragma once

#include "plugin/links/YLinkDoubleValue.h"
#include "plugin/parameters/YFormattedParameter.h"

// A continuous parameter of a link or a MIDI controller ("Value", "MaxValue") whose texts are
// those of the link's target (see YLinkDoubleValue).
extern template class YFormattedParameterOf<YLinkDoubleValue>;

class YLinkValueParameter : public YFormattedParameterOf<YLinkDoubleValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
