#pragma once

#include <atomic>
#include <cstdint>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YAnalyzerChannel.h"
#include "analyzer/layers/YAnalysisCurveDisplay.h"
#include "analyzer/spectrum/YLogSpectrum.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/events/YEvent.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/system/YFileFilter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "product/autoeq/YAutoEqOwner.h"
#include "storage/store/YStorableObject.h"
#include "values/YDoubleValue.h"
#include "values/YLogarithmicValue.h"

class YAutoEqEngine;

// What the engine's equalized event carries.
struct YAutoEqRecord : YEventRecord {
  YAutoEqEngine* engine = nullptr;
};

// A graph of the graph editor: an envelope and whether it is shown.
struct YAutoEqGraphView {
  YEnvelope envelope;
  bool visible = true;
};

// The analysis-based equalization of an equalizer module: an analyzer that captures two long-term
// spectra of the running audio, the source analysis (the material) and the target analysis (the
// reference), and the settings with which the variants fit bands to their difference. Analyses are
// linear magnitudes on the analyzer's 1024-point grid from 20 Hz to 20 kHz; they become dB only
// when equalizing. Everything but FeedCapture runs on the GUI thread.
class YAutoEqEngine : public YStorableObject {
 public:
  static constexpr std::int32_t kPoints = 1024;
  // The capture's accumulator kind, the long-term average.
  static constexpr std::int32_t kCaptureKind = 1;

  YAutoEqEngine();
  ~YAutoEqEngine() override;
  YAutoEqEngine(const YAutoEqEngine&) = delete;
  YAutoEqEngine& operator=(const YAutoEqEngine&) = delete;

  // Refreshes an attached settings panel; none is attached in this system.
  virtual void RefreshPanel() {}
  // Switches the band filters off while a capture runs; returns whether one runs.
  virtual bool UpdateEqualizerState() { return captureRunning.load(std::memory_order_relaxed); }
  // Fits bands to a correction curve of 1024 points in dB and writes them; the curve ends as the
  // residual.
  virtual void Equalize(float* curve) = 0;
  virtual void EqualizeResonances(float* curve, std::int32_t n) = 0;
  // The analyses with their flags and the adaption settings.
  void Store(const YStoreContext& context) override;

  // Stores the rate; for a positive one copies the named overrides into the analyzer and sets it
  // up (configuring its channels with reSetup).
  void SetSampleRate(double rate, bool reSetup);
  // The analyzer's spectra (accumulators at the analysis size in every channel) are read only by
  // an open editor or by an analysis that runs while hidden. Shown, they are made now if they are
  // missing; hidden, the next set-up frees them. Off the audio thread.
  void SetAnalyzerShown(bool shown);
  // Restricts the curve to the adaption range (fill outside it, 3.4e38 for the edge values),
  // moves it below 0 dB for NeverAmplify and shapes it by the correction envelope.
  void PrepareTargetCurve(float* curve, float fill);

  // Once, when the module creates its host parameters.
  void Initialize(YAutoEqOwner* module, bool enabled);
  // Start or finish a capture: "analyse source" fills the target analysis (the reference),
  // "analyse target" the source analysis. captureRunning decides which.
  void PerformAnalyseSource(bool fromSideChain);
  void PerformAnalyseTarget();
  // The correction TargetAnalysis − SourceAnalysis fitted as bands. ownerWindow null shows nothing;
  // separate cuts the source only where the other analysis rises above SpaceInMixLimit.
  void PerformEqualize(const void* ownerWindow, bool separate);
  void OnAnalyzerChanged();

  // Audio thread, under the processing lock: feeds a running capture from the main inputs or,
  // when it listens there, the side-chain (channels of it; none gives nothing).
  void FeedCapture(float* const* main, std::int32_t mainChannels, float* const* sideChain, std::int32_t sideChannels,
                   std::int32_t samples);

  bool IsCapturing() const { return captureRunning.load(std::memory_order_relaxed); }
  float* GetSourceAnalysis() { return sourceDisplay.stored; }
  float* GetTargetAnalysis() { return targetDisplay.stored; }
  const float* GetSourceAnalysis() const { return sourceDisplay.stored; }
  const float* GetTargetAnalysis() const { return targetDisplay.stored; }
  YAutoEqOwner* GetOwner() const { return owner; }
  double GetSampleRate() const { return sampleRate; }

  YFormattedParameter averagingTime;
  YPercentParameter smoothness;
  YSpectrumAnalyzer analyzer;
  YAnalyzerChannel capture;
  YAnalysisCurveDisplay liveDisplay;
  YAnalysisCurveDisplay sourceDisplay;
  bool sourceDefined = false;
  YAnalysisCurveDisplay targetDisplay;
  bool targetDefined = false;
  double adaptionFrequencyMinimum = kAudibleLowHertz;
  YLogarithmicValue adaptionFrequencyMin{adaptionFrequencyMinimum, kAudibleLowHertz, kAudibleHighHertz};
  double adaptionFrequencyMaximum = kAudibleHighHertz;
  YLogarithmicValue adaptionFrequencyMax{adaptionFrequencyMaximum, kAudibleLowHertz, kAudibleHighHertz};
  double spaceInMixLimitValue = -40.0;
  YDoubleValue spaceInMixLimit{spaceInMixLimitValue, -100.0, 0.0};
  bool neverAmplify = false;
  // "SaldreyEnvelope": the transfer curve of the correction, 0 … 1 onto 0 … 1.
  YEnvelope correctionEnvelope;
  // Read by the audio thread.
  std::atomic<bool> captureRunning{false};
  bool captureForTarget = false;
  std::atomic<bool> captureFromSideChain{false};
  YAutoEqGraphView targetAnalysisGraph;
  struct ComparisonLibrary {
    YFileFilterList filter;
    YString folder;
  } comparisons;
  YEventOf<YAutoEqRecord> equalizedEvent;

 protected:
  // The analysis through the analyzer's curve processing, over its maximum and in dB; raises
  // "Invalid source data. Please perform analysis." for a silent one.
  void PrepareAnalysis(const float* analysis, float* out);
  // The text a failed equalize shows; no band is written then.
  static const char* InvalidSourceText();

  YAutoEqOwner* owner = nullptr;
  double sampleRate = 0.0;
  YLogSpectrum workGrid;
  YEnvelopeCurve correctionCurve;

 private:
  void FinishOrStartCapture(bool intoTarget, bool fromSideChain);
};
