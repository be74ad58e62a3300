#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "dsp/filters/YFilterSection.h"
#include "modulation/modulators/YTransientDetector.h"
#include "product/pellary/PellaryBandDynamics.h"
#include "product/pellary/PellaryLayoutNeeds.h"
#include "product/pellary/YEqBandCascades.h"

class PellaryBand;

// What one band filter is designed from, beyond the band's dynamics.
struct YEqBandFilterDesign {
  std::int32_t TypeIndex = 0;  // a PellaryBandType
  double Gain = 0.0;           // dB, as applied
  double Depth = 0.0;          // dB, as applied
  double DesignGain = 0.0;     // dB, the gain the cascades are designed at while dynamic
  // This filter's gain table, one current gain in dB per channel, or null.
  const double* GainTable = nullptr;
  double Frequency = 1000.0;
  std::int32_t ChannelCount = 2;
  double SampleRate = 44100.0;
  double Q = 1.0;
  double Width = 0.5;
  double Order = 5.0;
  bool ChannelFlags[2] = {true, true};
  double DetectorFrequency = 1000.0;
  double DetectorQ = 1.0;
  double DetectorWidth = 0.5;
  // Without it a transient detector without its windows stays off: the storage step makes them.
  bool MayGrow = true;
};

// The run-time record of one band, one enabled harmonic of a band, or a filter being listened to:
// its cascades and the values the processing reads for the band's dynamics. The builders fill it
// in place, so a redesign of the same layout keeps every array it has and allocates nothing.
class YEqBandFilter : public YEqBandCascades {
 public:
  YEqBandFilter();
  YEqBandFilter(const YEqBandFilter&) = delete;
  YEqBandFilter& operator=(const YEqBandFilter&) = delete;

  // The filter of a band or harmonic, with its detector path when the band is dynamic.
  void SetDynamic(const PellaryBandDynamics& dynamics, const YEqBandFilterDesign& design);
  // A filter that plays what the band acts on at the band's gain (what a pass band removes).
  void SetListen(const PellaryBandDynamics& dynamics, std::int32_t typeIndex, double gain, double frequency,
                 double sampleRate, double q, double width, double order);
  // A plain filter of a kind, without dynamics.
  void SetStatic(bool sideChain, FilterKind kind, double gain, double frequency, double sampleRate, double q,
                 double width, double order);
  // Both cascade arrays empty, their storage released.
  void ClearCascades();
  // Storage for any design within the needs of a filter at place, so that it allocates nothing:
  // the cascades with their sections, the detector cascade (for a dynamic band, or the listened one
  // at place 0), the link grid, the transient windows.
  // What is in use stays.
  void Reserve(const PellaryLayoutNeeds& needs, std::int32_t place, double sampleRate);
  // The gain shape's curve made, if it is not there yet (allocates: off the audio thread).
  void MakeGainShapeCurve();
  // Prepared forms for FormSections sections in every cascade built, the detector's included
  // (allocates: off the audio thread). Forms are sized to the filter's own band type, not to the
  // needs: most bands are single sections.
  void KeepForms();
  // Whether the cascades in use and the detector's keep forms for FormSections sections. A filter
  // without them runs correctly, preparing the rest on every block, until the storage step.
  bool FormsCover() const;

  PellaryDynamicsMode Mode = PellaryDynamicsMode::FilteredCompensated;
  PellaryDynamicsShape Shape = PellaryDynamicsShape::Linear;
  // What the level detector listens through; for static and listening filters a copy of the first
  // cascade.
  YFilterCascade DetectorCascade;
  // The most sections the last design's kind makes at its rate at any order: what KeepForms keeps.
  std::int32_t FormSections = 0;
  // Not owned.
  const PellaryBand* Band = nullptr;
  // Which of its band's filters this is: 0 its own, n its nth harmonic, -1 the listening one.
  std::int32_t Harmonic = 0;
  double Gain = 0.0;  // dB
  // The depth in dB times the compensations of the detector's filter and side chain.
  double ScaledDepth = 0.0;
  double Depth = 0.0;  // dB; 0 for kinds without gain
  float Threshold = 0.0f;  // in the shape's domain
  float LevelGain = 1.0f;
  bool LevelGainOn = false;
  // Its window time and rate, full scale and running means.
  YTransientDetector Transient;
  bool TransientOn = false;
  float TransientAmount = 0.0f;
  double LinkChannels = 1.0;  // 1: fully linked
  std::int32_t DetectorDelay = 0;  // samples
  YArray<PellaryBandDynamics::LinkGridRow, 2> LinkGrid;
  bool LinkGridOn = false;
  bool Listen = false;
  bool InputMeasurement = false;
  bool SideChain = false;
  bool Dynamic = false;
  bool SideChainHighPassOn = false;
  bool SideChainLowPassOn = false;
  YFilterSectionDesign SideChainHighPass;
  YFilterSectionDesign SideChainLowPass;
  bool GainShapeOn = false;
  // Only while some band's gain shape is on (made by Reserve, or by a build that may grow): a
  // filter without it ignores its band's shape.
  std::unique_ptr<YEnvelopeCurve> GainShapeCurve;
  // The dynamic gain in dB furthest from 0 that the last block applied over its channels: written
  // by every block that runs the filter dynamically, read by the editor's graph.
  std::atomic<float> BlockDynamicGain{0.0f};

  static constexpr double TransientTime = 0.01;
  // Whether a band's link settings run its channels through cascades of their own.
  static bool RunsChannelsApart(bool linkGrid, double linkChannels) {
    return linkGrid || !(std::fabs(linkChannels - 1.0) < 1e-10);
  }
  // Whether a band's transient amount switches its detection on.
  static bool DetectsTransients(double amount) { return static_cast<float>(amount) >= 1e-8f; }

 private:
  // The fields of a filter without dynamics, one cascade for all channels.
  void SetPlain(double gain, bool sideChain);
  void CompileGainShape(const PellaryBandDynamics& dynamics);
  // The cascade list at n cascades, the ones beyond kept for the next design that needs them.
  void SetCascadeCount(std::int32_t n);
  // The band's grid copied into the storage the filter has: it only grows, and cells beyond the
  // band's grid read 1, as missing cells do.
  void CopyLinkGrid(const YArray<PellaryBandDynamics::LinkGridRow, 2>& grid);
  // At least rows × columns cells; the added ones read 1.
  void PadLinkGrid(std::int32_t rows, std::int32_t columns);

  // What the shifted and scaled gain shape was compiled from, so that an unchanged shape is not
  // compiled again.
  const YEnvelope* shiftedSource = nullptr;
  std::int32_t shiftedStamp = YEnvelope::NoStamp;
  double shiftedBy = 0.0;
  double scaledBy = 1.0;
};
