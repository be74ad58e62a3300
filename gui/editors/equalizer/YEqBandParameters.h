#pragma once

#include <cstdint>
#include <memory>

#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YBandWidthParameter.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YDecibelParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "plugin/parameters/YTimeParameter.h"

class YEqBand;

// The parameters of one equalizer band in their fixed order: the seven host parameters ("Enable",
// "Frequency" in log10 Hz, "Gain", "Q" as the width, "Type", "Harmonics", "Harmonics semitones"),
// then ten that only a dynamic band names and binds (dynamic gain, attack and release "Auto" times,
// two times, a level, a range, a depth, a time and an amount). Until bound, every one holds its own
// variable at its default; every change tells the band set it is linked to. The ten dynamic ones
// are made when first asked for: a band set that never names them (the auto-equalizer's) keeps
// no room for them.
class YEqBandParameters {
 public:
  static constexpr std::int32_t kHostCount = 7;
  static constexpr std::int32_t kSlotCount = 17;

  // Slots 7 to 16, each over its own variable at its default.
  struct DynamicSlots {
    DynamicSlots();
    DynamicSlots(const DynamicSlots&) = delete;
    DynamicSlots& operator=(const DynamicSlots&) = delete;

    // Declared before the parameters that bind them.
    double values[kSlotCount - kHostCount] = {};
    YBandSetParameter<YFormattedParameter> DynamicGain;
    YBandSetParameter<YTimeParameter> AutoAttack;
    YBandSetParameter<YTimeParameter> AutoRelease;
    YBandSetParameter<YTimeParameter> TimeA;
    YBandSetParameter<YTimeParameter> TimeB;
    YBandSetParameter<YDecibelParameter> Level;
    YBandSetParameter<YFormattedParameter> Range;
    YBandSetParameter<YPercentParameter> DepthA;
    YBandSetParameter<YTimeParameter> TimeC;
    YBandSetParameter<YPercentParameter> DepthB;
  };

  YEqBandParameters();
  YEqBandParameters(const YEqBandParameters&) = delete;
  YEqBandParameters& operator=(const YEqBandParameters&) = delete;

  // Slot 0 … 16; a dynamic slot makes the dynamic ones (Dynamics).
  YParameter& Get(std::int32_t slot);
  // The dynamic slots, made by the first call and linked as the host ones are. Allocates: set-up
  // and the GUI thread only, never a block.
  DynamicSlots& Dynamics();
  bool HasDynamics() const { return dynamics != nullptr; }
  // Points the host parameters at the band's fields (values and applied copies) and marks what
  // moved, so the next read shows the band.
  void Bind(YEqBand& band);
  // Every slot tells link (null: none).
  void Link(YBandSetLink* link);

  YBandSetParameter<YBoolParameter> Enable;
  YBandSetParameter<YFrequencyParameter> Frequency;
  YBandSetParameter<YFormattedParameter> Gain;
  YBandSetParameter<YBandWidthParameter> Q;
  YBandSetParameter<YEnumParameter> Type;
  YBandSetParameter<YPercentParameter> Harmonics;
  YBandSetParameter<YFormattedParameter> Semitones;

 private:
  std::unique_ptr<DynamicSlots> dynamics;
  YBandSetLink* link = nullptr;
};
