#pragma once

#include <cstdint>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/YString.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YBandWidthParameter.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YDecibelParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFrequencyParameter.h"
#include "plugin/parameters/YGainParameter.h"
#include "plugin/parameters/YTimeParameter.h"
#include "product/pellary/PellaryDynamicsValues.h"

class PellaryBand;
class PellaryResponseView;

// A band's width as its host parameter shows it: a Q for most band types, a percentage for the
// four high-order shelves (BandShelfHO, BandShelfOrderHO, LowShelfHO, HighShelfHO), whose width is
// their transition. Without a band it is a Q.
class PellaryBandQValue : public YBandWidthValue {
 public:
  Y_VALUE_TYPE_RECORD(PellaryBandQValue)
  // Whether the band's width shows as a percentage.
  static bool ShowsPercent(const PellaryBand* band);

  double ParseNormalized(const YString& text) const override;

  // Not owned; set by the binding.
  const PellaryBand* Band = nullptr;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;

 private:
  // The width a typed text gives: a Q, or a percentage limited to 0 to 100 %.
  double ParseWidth(const YString& text) const;
};

extern template class YFormattedParameterOf<PellaryBandQValue>;

class PellaryBandQParameter : public YFormattedParameterOf<PellaryBandQValue> {};

// The seventeen host parameters of one band, the set itself its "Enable". Until the binding they
// hold their own values at the defaults; afterwards they are views of a band's fields.
class PellaryBandParameterSet : public YBandSetParameter<YBoolParameter> {
 public:
  static constexpr std::int32_t Count = 17;

  PellaryBandParameterSet();

  // The parameter at index 0 (this set's "Enable") to 16, in host order.
  YParameter& GetParameter(std::int32_t index);
  // Every parameter's band set.
  void SetBandSet(YBandSetLink* link);
  // Every parameter becomes a view of the band's field it stands for.
  void Bind(PellaryBand& band);

 private:
  using Longest = PellaryLongestDetectorTimes;
  // What the members hold until the binding, at their defaults.
  struct OwnValues {
    double frequency = kLogFrequencyLow;
    double gain = 0.0;
    double harmonics = 0.0;
    double semitones = 12.0;
    PellaryDynamicsValues dynamics;
  } own;

 public:
  YBandSetParameter<YFrequencyParameter> frequency{own.frequency, kLogFrequencyLow, kLogFrequencyHigh};
  YBandSetParameter<YGainParameter> gain{own.gain, -24.0, 24.0};
  YBandSetParameter<PellaryBandQParameter> q;
  YBandSetParameter<YEnumParameter> type;
  YBandSetParameter<YPercentParameter> harmonics{own.harmonics};
  YBandSetParameter<YFormattedParameter> semitones{own.semitones, 1.0, 48.0};
  YBandSetParameter<YGainParameter> dynamics{own.dynamics.Depth, -24.0, 24.0};
  YBandSetParameter<YOptionalTimeParameter> attack{own.dynamics.Attack, 0.0, Longest::Attack};
  YBandSetParameter<YOptionalTimeParameter> release{own.dynamics.Release, 0.0, Longest::Release};
  YBandSetParameter<YTimeParameter> rmsLength{own.dynamics.RMSLength, 0.0, Longest::RMSLength};
  YBandSetParameter<YTimeParameter> peakHold{own.dynamics.PeakHold, 0.0, Longest::PeakHold};
  YBandSetParameter<YDecibelParameter> threshold{own.dynamics.Threshold, 0.0, 1.0};
  YBandSetParameter<YGainParameter> levelGain{own.dynamics.LevelGain, -24.0, 24.0};
  YBandSetParameter<YPercentParameter> linkChannels{own.dynamics.LinkChannels};
  YBandSetParameter<YTimeParameter> detectorDelay{own.dynamics.DetectorDelay, 0.0, Longest::DetectorDelay,
                                                  YTimeValue::Curve::Linear};
  YBandSetParameter<YPercentParameter> transient{own.dynamics.Transient};
};

// The band parameters of the module: one set per band, made once the band count is known, and
// the host rows "EQ n - <name> n" of all of them, band after band. The row order is what hosts
// store automation by.
class PellaryBandParameters : public YTrackedObject, public YHostRowProvider {
 public:
  static constexpr std::int32_t RmsStamp = 120000;
  static constexpr std::int32_t TransientStamp = 150000;

  ~PellaryBandParameters() override;

  // One set per band of the view (its band count), replacing any made before; a non-empty prefix
  // replaces the name prefix. The sets tell link of their changes.
  void Create(PellaryResponseView& view, YBandSetLink* link, const YString& prefix);
  // Every set a view of its band, as far as the view holds bands.
  void Bind();
  // The host rows of every set.
  void AddHostRows(YAudioPluginBase& plugin) override;

  // The least version stamp of every band parameter.
  std::int32_t Version = 0;
  // Whether hosts see the band parameters.
  bool HostFlag = false;
  // Set once the rows were added.
  bool Registered = false;
  PellaryResponseView* View = nullptr;
  YString Prefix;
  YOwnedPointerArray<PellaryBandParameterSet> Sets;
};
