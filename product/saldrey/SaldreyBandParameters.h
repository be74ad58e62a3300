#pragma once

#include <cstdint>

#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YBandWidthParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "product/saldrey/SaldreyBand.h"

class YParameterOwner;
class YParameter;

// The seven host parameters of one band, bound to its fields: "Enable n", "Frequency n" (log10 Hz),
// "Gain n", "Q n" (the width), "Type n", "Harmonics n" and "Harmonics semitones n". Frequency, Gain
// and Q apply into the band's applied copies, which the design reads; every change tells the band
// set. None is stored by key: the band list stores the bands.
class SaldreyBandParameters {
 public:
  static constexpr std::int32_t kCount = 7;

  // Band index (from 0) of count bands; the Frequency default is the band's default position.
  SaldreyBandParameters(SaldreyBand& band, std::int32_t index, std::int32_t count, YBandSetLink* bandSet);
  SaldreyBandParameters(const SaldreyBandParameters&) = delete;
  SaldreyBandParameters& operator=(const SaldreyBandParameters&) = delete;

  // Names, ranges and labels; the plug-in owns them without listing them among its own
  // parameters (they take their host rows after the module's own).
  void Setup(YParameterOwner* plugin);
  YParameter& Get(std::int32_t slot);

  YBandSetParameter<YBoolParameter> enable;
  YBandSetParameter<YFrequencyParameter> frequency;
  YBandSetParameter<YFormattedParameter> gain;
  YBandSetParameter<YBandWidthParameter> q;
  YBandSetParameter<YEnumParameter> type;
  YBandSetParameter<YPercentParameter> harmonics;
  YBandSetParameter<YFormattedParameter> semitones;

 private:
  std::int32_t index;
  std::int32_t count;
};
