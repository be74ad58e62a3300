#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YDoubleValue.h"

// An equalizer band's width w (0 to 1, linear in the position) shown as its Q,
// 20 − 19.95 × w^(1/4) with two decimals. A typed Q t, held to 0.05 … 20, gives
// ((t − 20) / 19.95)^4: every Q at or below 0.05, and a text without a number (read as 0), gives
// the widest band, every Q at or above 20 the narrowest.
class YBandWidthValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YBandWidthValue)
  // Its own variable at the default width, over 0 to 1.
  YBandWidthValue();

  // The Q text of a width, and the width of a typed Q.
  static YString QText(double width);
  static double ParseQ(const YString& text);

  double ParseNormalized(const YString& text) const override;
  // A typed width changes the value only when it moves it by 1e-10 or more.
  bool SetFormattedText(const YString& text) override;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<YBandWidthValue>;

// The band width parameter of the equalizers, bound to its own width until its owner points it at
// a band's.
class YBandWidthParameter : public YFormattedParameterOf<YBandWidthValue> {};
