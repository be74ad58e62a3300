#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "analyzer/axes/YFrequencyAxis.h"
#include "analyzer/axes/YGraphAxis.h"
#include "analyzer/engine/SpectrumAnalyzerBase.h"
#include "analyzer/engine/YAnalyzerChannel.h"
#include "analyzer/engine/YAnalyzerChannelSettings.h"
#include "analyzer/engine/YSonogramLayer.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "analyzer/smoothing/YSmoothingKernelBank.h"
#include "analyzer/styles/SpectrumGraphStyle.h"
#include "dsp/curves/YEnvelopeCurve.h"

class YAnalyzerGraph;
class YLockable;
struct YStoreContext;

// The real-time spectrum analyzer: two channels of its own and any registered by other code,
// fed from the audio thread, read by the layers that draw them. Setup, ApplySettings and
// ConfigureChannel build what a change needs before they take the settings lock (the owner's
// processing lock) and only exchange it under that lock, so an unchanged layout allocates nothing
// and the audio thread never waits behind an allocation; feeding allocates nothing and only tries
// its locks: a block that finds the feed lock busy (a set-up) is dropped and the frames start
// afresh, samples that find a channel busy (a reader) wait in the channel for the next feed.
// Locks are taken settings → read-out → feed → channel. Callers of the set-up hold none of them.
class YSpectrumAnalyzer : public YSpectrumAnalyzerBase {
 public:
  static constexpr std::int32_t kCurveLayerCount = 10;
  static constexpr std::int32_t kMaxFramesPerLevel = 65536;

  YSpectrumAnalyzer();
  ~YSpectrumAnalyzer() override;

  // The layout for rate and the settings. With layoutOnDemand, only while something reads the
  // analysis (WantsLayout); otherwise the layout and the channels' frames and accumulators are
  // freed, and the next attached graph or wanted set-up makes them at the rate given last.
  void Setup(double rate, bool configureChannels);
  void SetAnalysisLayout(double rate, std::int32_t n, double topFrequency, double timeResolution);
  // Any thread: the attached graphs' ranges and colours are left for the GUI thread
  // (ApplyPendingGraphStyles), the layers' looks are applied at once.
  void ApplySettings(bool configureChannels);
  // The layers' looks (one atomic write each: painters may read them meanwhile), then, on the GUI
  // thread only (graphsToo), the attached graphs' level ranges and colours; otherwise those wait
  // for ApplyPendingGraphStyles.
  void ApplyStyles(bool graphsToo = true);
  // GUI thread, before a graph paints: the graph styles a set-up left pending.
  void ApplyPendingGraphStyles();
  void UpdateSmoothing();
  // StoreSettings under the smoothing bank's lock. Only the smoothing kernels follow a load at
  // once: the analysis layout waits for the owner's next set-up.
  void Store(const YStoreContext& context);

  void ApplyPrefiltering(float* spectrum) override;

  // Audio thread. Each signal is channels pointers to samples values.
  void FeedAnalyzerSources(const float* const* input, const float* const* sideChain, const float* const* output,
                           std::int32_t samples, std::int32_t channels);
  void FeedChannels(const float* const* signal, std::int32_t samples, std::int32_t channels, std::int32_t target);
  void FeedChannel(YAnalyzerChannel& channel, const float* samples, std::int32_t count);
  void FeedAnalysisChannel(const float* const* signal, std::int32_t samples, std::int32_t channels,
                           YAnalyzerChannel& target, bool force);
  void AdvanceIdle(std::int32_t samples);
  // Under the channel's lock.
  void ProcessFrame(YAnalyzerChannel& channel, std::int32_t level);
  void ProcessSpectrum(YAnalyzerChannel& channel, float* spectrum, std::int32_t level);

  // The read-out for listeners on the feeding thread, such as the sonogram's intake: the feed's own
  // read-out buffers under the feed lock and the channel's, which that thread holds. It never
  // takes the read-out lock, which the reading threads hold while they wait for a channel that
  // the feeding thread may hold.
  void GetFeedSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind, double deharmonize);

  // Off the audio thread.
  void ConfigureChannel(YAnalyzerChannel& channel, const YAnalyzerChannelSettings& settings);
  void ResetChannel(YAnalyzerChannel& channel);
  // kinds: −1 for all five, else hexadecimal digits d = 1 … 5 asking for kind d − 1.
  void RegisterChannel(YAnalyzerChannel* channel, std::int32_t kinds);
  void UnregisterChannel(YAnalyzerChannel* channel);
  void AttachGraph(YAnalyzerGraph* graph);
  void DetachGraph(YAnalyzerGraph* graph);
  std::int32_t GetGraphCount() const { return graphCount.load(std::memory_order_relaxed); }
  // Whether the analysis is read: always unless layoutOnDemand, else while the analyzer is shown
  // (enabled and visible, or a graph attached), runs hidden or as a sonogram, or the owner holds
  // it (a capture).
  bool WantsLayout() const {
    return !layoutOnDemand || AsksForAnalysis() || GetGraphCount() > 0 || layoutHeld.load(std::memory_order_relaxed);
  }

  // The source mode of Source and the offered sources: 0 input, 1 output, 2 side-chain, 3 input
  // and output, 4 input and side-chain, 5 output and side-chain; −1 feeds the output alone to the
  // channel mode, −2 nothing.
  std::int32_t GetSourceMode() const;
  // Whether the two channels carry two signals.
  bool AnalysesTwoSignals() const;
  YAnalyzerChannelSettings MakeChannelSettings(const bool* kinds) const;

  YLockable* settingsLock = nullptr;
  // Set by an owner whose analysis only a shown analyzer or its own capture reads: its layout
  // (FFT, window, grids, read-out and frames) is made when that starts, not at every set-up.
  bool layoutOnDemand = false;
  std::atomic<bool> layoutHeld{false};
  bool active = false;
  std::int32_t lastScaleDb = 0;
  std::atomic<bool> graphStylesPending{false};
  std::int32_t activeChannelMode = 2;
  bool sonogramActive = false;
  // The prefilter the painters apply: exchanged by ApplySettings and read by ApplyPrefiltering
  // under prefilterLock, which only those two take (a set-up may run beside a paint).
  bool prefilterActive = false;
  float prefilterGains[kDisplayPoints] = {};
  YCriticalSection prefilterLock;
  YSpectrumLayer curveLayers[kCurveLayerCount];
  bool visibleCurves[5] = {};
  YSpectrumLayer comparisonLayer;
  YSonogramLayer sonogram;
  std::vector<YAnalyzerGraph*> graphs;
  // The GUI's update tick reads the visible layers itself, to repaint only when they show
  // something else: a signature of what they showed at the last tick, and whether the paints
  // since may take the layers as that tick left them. GUI thread.
  std::uint64_t shownSignature = 0;
  bool layersReadAtTick = false;
  // Shared with every other analyzer, read-only.
  const YFrequencyAxis& frequencyAxis = AudibleFrequencyAxis();
  // Marked by the first styles applied with the graphs (GUI thread): only graphs read it.
  YGraphAxis levelScale;
  YAnalyzerChannel channels[2];
  std::vector<YAnalyzerChannel*> extraChannels;
  std::vector<std::int32_t> extraChannelKinds;
  std::vector<YSpectrumLayer*> extraLayers;
  YSmoothingKernelBank smoothing;
  YCriticalSection feedLock;

 private:
  // The mix (mean) of the channels of signal, chunk by chunk.
  void FeedMix(YAnalyzerChannel& channel, const float* const* signal, std::int32_t samples, std::int32_t channels);
  // Holds samples back for a channel a reader holds; a store that would overflow is dropped whole.
  void Defer(YAnalyzerChannel& channel, const float* samples, std::int32_t count);
  // Under the channel's lock: restarts the frames after a gap, then hands over what was held back.
  void CatchUp(YAnalyzerChannel& channel);
  // Pre-decimates and appends, under the channel's lock.
  void FeedSamples(YAnalyzerChannel& channel, const float* samples, std::int32_t count);
  void AppendSamples(YAnalyzerChannel& channel, const float* samples, std::int32_t count);
  void FeedLevel(YAnalyzerChannel& channel, std::int32_t level);
  bool SideIsFed() const;
  // The layout and every channel's frames and accumulators exchanged for empty ones under the
  // locks, and freed after them.
  void ReleaseLayout();
  void ReleaseChannel(YAnalyzerChannel& channel);

  YEnvelopeCurve prefilterCurve;
  std::atomic<std::int32_t> graphCount{0};
  // The rate of the last set-up, kept while the layout waits to be wanted.
  double requestedRate = 0.0;
};
