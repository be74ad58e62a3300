#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"
#include "storage/tree/YXMLItem.h"

// How the product editor's build reads the texts of a control item.
namespace product_definition {

inline YString Attribute(const YXMLItem& item, const char* key) {
  return item.GetAttributeString(YHashedName::FromCString(key), YString());
}

// Only digits and "-": a multiparameter number.
bool IsNumberTarget(const YString& target);
// An optional leading "-" and the digits up to the first other unit; 0 without digits. Held to
// ±2^40, far outside any count.
std::int64_t NumberOf(const YString& target);

// The placement's one factor for a control that keeps a scale pair.
template <class Control>
void ScaleBoth(YControl& control, double factor) {
  static_cast<Control&>(control).SetScale(factor, factor);
}

}  // namespace product_definition
