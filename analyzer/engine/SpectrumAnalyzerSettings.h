#pragma once

#include <cstdint>

#include "analyzer/axes/YGraphZoomState.h"
#include "analyzer/engine/YAnalysisLayout.h"
#include "analyzer/engine/YComparisonCurve.h"
#include "analyzer/styles/SpectrumGraphStyle.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/text/YKeywordTable.h"

struct YStoreContext;

// The plain values of an analyzer's settings, copied as a whole.
struct YSpectrumAnalyzerValues {
  // The bits of sourceFlags: the sources its owner offers, and what a graph editor bound to the
  // analyzer shows. The default also holds two bits no reader gives a meaning (0x01, 0x80), kept
  // because the flags are stored.
  static constexpr std::uint8_t kOffersSideChain = 0x02;
  static constexpr std::uint8_t kOffersInput = 0x04;
  static constexpr std::uint8_t kShowsFrequencyAxis = 0x08;
  static constexpr std::uint8_t kShowsLevelsLeft = 0x10;
  static constexpr std::uint8_t kShowsLevelsRight = 0x20;
  // The right level labels move with the view's zoom.
  static constexpr std::uint8_t kRightLevelsFollowView = 0x40;

  std::uint8_t sourceFlags = 0xD9;
  bool enabled = true;
  // Not stored: whether its owner shows it (an open editor).
  bool visible = true;
  std::int32_t source = 1;
  bool superResolution = false;
  std::int32_t viewType = 0;
  std::int32_t resolutionDb = -60;
  std::int32_t fftSizePow = 12;
  std::int32_t overlapPow = 2;
  std::int32_t windowType = 2;
  double slope = 3.0;
  double gain = 0.0;
  double deharmonize = 0.0;
  double decay = 0.0;
  double averageLength = 0.3;
  double smoothness = 0.05;
  double minSmoothness = 1.0;
  double timeResolution = 0.0;
  double peakDetection = 0.0;
  double peakDetectionThreshold = -40.0;
  std::int32_t channelMode = 2;
  bool freeze = false;
  bool normalize = true;
  bool normalizeAbove0 = true;
  bool maximizedSmoothing = false;
  bool logAveraging = true;
  bool enableWhenHidden = false;
  float peakMaximum = 1.0f;
  bool usePeakMax = true;
  bool sonogramEnabled = false;
  float sonogramAlpha = 1.0f;
  bool rainbowEnabled = true;
  float rainbowAlpha = 0.6f;
  float alpha = 0.75f;
  float defaultAlpha = 0.75f;
  double prefilterDepth = 1.0;
  std::uint32_t levelColors[YAnalysisLayout::kLevelCount] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00,
                                                             0xFFFFFFFF};
  bool curveEnabled[kSpectrumGraphCount] = {true, false, false, false, false};
  YSpectrumGraphStyle curveStyles[kSpectrumGraphCount];
  YSpectrumGraphStyle comparisonStyle;
  std::uint32_t axisColor = 0;
  std::uint32_t gridColor = 0;
  YComparisonCurve comparison;
  bool comparisonEnabled = false;
  YGraphZoomState zoom;
};

// Everything of an analyzer that is stored ("Analyzer13" and the like) or set by its owner, apart
// from the buffers that analyse: an owner that analyses only now and then keeps these and makes
// the analyzer when it needs one.
struct YSpectrumAnalyzerSettings : YSpectrumAnalyzerValues {
  // "AnalyzerChannelMode" and "WindowType" as stored: the index is channelMode and windowType
  // (the spelling and the order belong to the stored form).
  static YKeywordTable<4> ChannelModeKeywords;
  static YKeywordTable<9> WindowTypeKeywords;

  YSpectrumAnalyzerSettings();
  YSpectrumAnalyzerSettings(const YSpectrumAnalyzerSettings&) = delete;
  YSpectrumAnalyzerSettings& operator=(const YSpectrumAnalyzerSettings&) = delete;

  // Every setting of other, the envelopes' points too.
  void AssignSettings(const YSpectrumAnalyzerSettings& other);
  // Every stored setting into or out of the context's item (SpectrumAnalyzerStore.cpp). Numbers
  // load as stored; whoever uses them bounds them. The caller holds what guards the smoothness
  // envelope.
  void StoreSettings(const YStoreContext& context);
  // Whether the settings alone ask for the analysis: shown, run while hidden or as a sonogram.
  bool AsksForAnalysis() const { return (enabled && visible) || enableWhenHidden || sonogramEnabled; }

  YEnvelope prefilter;
  // "SmoothnessEnv": where along the display the smoothing lies between its narrowest and widest.
  YEnvelope smoothnessEnvelope;
};
