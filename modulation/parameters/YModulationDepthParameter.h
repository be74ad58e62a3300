#pragma once

#include "plugin/parameters/YFormattedParameter.h"

class YParameterBase;
class YParameterLink;

// A modulator's depth, −1 to 1, linear in its position. Its text names the depth in percent and
// where the destination goes at that depth: "50.00% , max 3.2 kHz". Typed text is a percentage
// of the depth. Stored as a modulation amount is.
class YModulationDepthParameter : public YFormattedParameter {
 public:
  YModulationDepthParameter();

  // The link whose transformation the depth stores; null for none.
  void SetLink(YParameterLink* link);

  YString GetText() const override { return GetTextForNormalized(GetNormalized()); }
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;

  // The parameter the depth moves; its text shows the end point. Null shows the end point's
  // position as a number.
  YParameterBase* Destination = nullptr;
  // The destination wraps around (a phase) instead of stopping at its ends.
  bool Circular = false;
};
