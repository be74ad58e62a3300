/*
 * Sets up a depth of −1 to 1 and describes it by where it would take the destination. The text is
 * computed from the destination's current position, so it changes when the destination moves.
 */
#include "modulation/parameters/YModulationDepthParameter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/text/YFormatter.h"
#include "modulation/parameters/StoreLinkTransformation.h"
#include "modulation/parameters/YBipolarSquareFormat.h"

YModulationDepthParameter::YModulationDepthParameter() {
  Value.Min = -1.0;
  Value.Max = 1.0;
  Value.Default = 0.0;
  Value.Inc = 0.0005;
  Value.MaxInc = 0.005;
  Value.Put(0.0);
}

void YModulationDepthParameter::SetLink(YParameterLink* link) {
  Modulation = link != nullptr ? std::make_unique<YLinkTransformationStore>(*link) : nullptr;
}

YString YModulationDepthParameter::GetTextForNormalized(double x) const {
  // Repeats the constructor's range, so the two must change together. With x 0.75 the depth is
  // 0.5; a destination at 0.7 reaches 1.2, which wraps to 0.2 when Circular and stops at 1
  // otherwise.
  const double depth = 2.0 * x - 1.0;
  double end = (Destination != nullptr ? Destination->GetNormalized() : 0.0) + depth;
  if (Circular) end -= std::floor(end);
  end = std::isnan(end) ? 0.0 : std::clamp(end, 0.0, 1.0);
  YFormatter text(YString("{0.2}% , max {1}"));
  text.ArgDouble(depth * 100.0);
  if (Destination != nullptr) {
    text.ArgString(Destination->GetTextForNormalized(end));
  } else {
    text.ArgDouble(end);
  }
  return text.GetResult();
}

double YModulationDepthParameter::ParseNormalized(const YString& text) const { return ParsePercentToNormalized(text); }
