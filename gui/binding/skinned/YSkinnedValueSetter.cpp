/*
 * Holds a fixed target for a parameter and applies it on a left press. The value stays text until
 * GetTarget parses it, since only the parameter can do that and SetParameter may bind it after
 * ReadTemplate.
 */
#include "gui/binding/skinned/YSkinnedValueSetter.h"

#include <algorithm>
#include <cmath>

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/windows/YInputEvent.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"

YSkinnedValueSetter::YSkinnedValueSetter(YControl* parent, const YString& name) : YControl(parent, name) {}

void YSkinnedValueSetter::ReadTemplate(YXMLItem& node, YImageRepository&) {
  valueText = node.GetRequiredAttribute("value").AsString();
  // A negative ratio leaves the choice to the text; "value" is required either way.
  if (node.HasAttribute("ratio")) ratio = node.GetAttribute().AsDouble();
  const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
  SetSize({size.x, size.y});
}

double YSkinnedValueSetter::GetTarget() const {
  // A ratio of 1.4 gives 1; without ratio and parameter the target is 0.
  const double target = ratio >= 0.0 ? ratio : parameter != nullptr ? parameter->ParseNormalized(valueText) : 0.0;
  // Whatever the node says, the host gets a position inside the range.
  return skinned::ClampFraction(target);
}

std::int32_t YSkinnedValueSetter::OnEvent(YInputEvent* event) {
  if (event->type != YInputEvent::kLeftDown) return YControl::OnEvent(event);
  if (parameter != nullptr) {
    parameter->SetNormalized(GetTarget());
    parameter->SetValueAndNotify(true, false, true);
  }
  // The press counts as handled even without a parameter.
  return 1;
}
