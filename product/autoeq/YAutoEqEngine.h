#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "analyzer/engine/SpectrumAnalyzerSettings.h"
#include "analyzer/engine/YComparisonCurve.h"
#include "analyzer/spectrum/YLogSpectrum.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/events/YEvent.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "product/autoeq/YAutoEqAnalysis.h"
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
// when equalizing. The analyzer and what else only a running analysis or an open editor reads
// (YAutoEqAnalysis) are made when first needed and freed when nothing reads them; the analyzer's
// settings stay with the engine meanwhile. Everything but the feeds runs on the GUI thread or the
// update and storage steps, which make and free the analysis; the feeds find it or not without
// waiting.
class YAutoEqEngine : public YStorableObject {
 public:
  static constexpr std::int32_t kPoints = 1024;
  static_assert(kPoints == YComparisonCurve::kPoints);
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

  // Stores the rate; for a positive one copies the named overrides into the analyzer's settings
  // and, while anything reads the analysis, sets the analyzer up (configuring its channels with
  // reSetup), made first if missing; while nothing does, the analysis is freed.
  void SetSampleRate(double rate, bool reSetup);
  // The analysis is read only by an open editor or by an analysis that runs while hidden. Shown,
  // it is made now if it is missing; hidden, the next set-up frees it.
  void SetAnalyzerShown(bool shown);
  // The analyzer's settings: the analyzer's own while it exists, else the ones kept for it.
  YSpectrumAnalyzerSettings& AnalyzerSettings();
  // The analysis, made now if it is missing (set up at the engine's rate), and its analyzer.
  YAutoEqAnalysis& Analysis();
  YSpectrumAnalyzer& Analyzer() { return Analysis().analyzer; }
  // The analysis if it exists.
  YAutoEqAnalysis* FindAnalysis() const { return analysis.get(); }
  // The analyzer's settings into or out of the context's item ("Analyzer13"), the same with an
  // analyzer or without.
  void StoreAnalyzer(const YStoreContext& context);
  // The processing lock the analyzer sets up under.
  void SetProcessingLock(YLockable* lock);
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
  // Audio thread: the analyzer's sources (YSpectrumAnalyzer::FeedAnalyzerSources) while an editor
  // shows it or it runs hidden, and its idle advance. Without an analysis, or while it is being
  // made or freed, nothing is fed and it does not run hidden. Returns whether it was wanted.
  bool FeedAnalyzer(const float* const* input, const float* const* sideChain, const float* const* output,
                    std::int32_t samples, std::int32_t channels, bool shown);
  void AdvanceAnalyzerIdle(std::int32_t samples);

  bool IsCapturing() const { return captureRunning.load(std::memory_order_relaxed); }
  // The two analyses, linear magnitudes of kPoints points. Writing makes their storage (never on
  // the audio thread); until then they read as zeros.
  float* GetSourceAnalysis() { return sourceAnalysis.Made(); }
  float* GetTargetAnalysis() { return targetAnalysis.Made(); }
  const float* GetSourceAnalysis() const { return sourceAnalysis.Read(); }
  const float* GetTargetAnalysis() const { return targetAnalysis.Read(); }
  // Whether either analysis has storage: an engine that never captured, loaded or showed one
  // holds none. Once made it stays, so the curves that show it never see it move.
  bool HoldsAnalyses() const { return sourceAnalysis.IsMade() || targetAnalysis.IsMade(); }
  YAutoEqOwner* GetOwner() const { return owner; }
  double GetSampleRate() const { return sampleRate; }

  YFormattedParameter averagingTime;
  YPercentParameter smoothness;
  // Whether each analysis holds one.
  bool sourceDefined = false;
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
  // The analysis through the analyzer's curve processing (the analyzer made if missing), over its
  // maximum and in dB; raises "Invalid source data. Please perform analysis." for a silent one.
  void PrepareAnalysis(const float* measured, float* out);
  // The text a failed equalize shows; no band is written then.
  static const char* InvalidSourceText();

  YAutoEqOwner* owner = nullptr;
  double sampleRate = 0.0;
  // The analyzer's grid, made by the first equalize.
  YLogSpectrum workGrid;

 private:
  void FinishOrStartCapture(bool intoTarget, bool fromSideChain);
  // Whether anything reads the analysis: the analyzer's own answer, or without one its settings
  // and a capture.
  bool AnalysisWanted() const;
  // The analysis freed, its analyzer's settings kept, when nothing reads it.
  void ReleaseUnusedAnalysis();
  // The capture's channel and the curves into the analysis.
  void AddCapture(YAutoEqAnalysis& to);
  // The analysis exchanged with other under the processing lock and the analysis lock.
  void Exchange(std::unique_ptr<YAutoEqAnalysis>& other);

  YComparisonCurve sourceAnalysis;
  YComparisonCurve targetAnalysis;
  // The analyzer's settings while there is no analysis.
  YSpectrumAnalyzerSettings analyzerSettings;
  std::unique_ptr<YAutoEqAnalysis> analysis;
  // Held while the analysis is exchanged; the feeds only try it.
  YCriticalSection analysisLock;
  YLockable* processingLock = nullptr;
  // Initialize with the auto-EQ on: the analysis has the capture and the curves.
  bool capturesAnalyses = false;
  // The live curve's style: that of the analysis the capture fills.
  std::int32_t liveStyle = 0;
};
