#include "analyzer/engine/SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "analyzer/engine/YAnalyzerGraph.h"
#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumListener.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Decibels.h"
#include "foundation/system/YException.h"
#include "foundation/text/YString.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"
#include "storage/store/YStoreContext.h"

namespace {

constexpr std::int32_t kSourceTableInput[6] = {0, 1, 3, 3, 3, 3};
constexpr std::int32_t kSourceTableSideChain[6] = {1, 2, 5, 1, 1, 1};
constexpr std::int32_t kMaxLineWidth = 16;

// 2^-19.93… = 10^-6: PeakDetection 1 pulls every bin between peaks down by 120 dB.
constexpr double kPeakAttenuationExponent = -19.931568569324174;

// The layout works the decimation out on the rate as a 32-bit integer.
bool IsUsableRate(double rate) { return rate >= 1.0 && rate <= 2147483647.0; }

std::int32_t Bounded(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::clamp(value, low, high);
}

// dst = the mix of count samples from start of every channel: their mean.
void MixDown(const float* const* signal, std::int32_t start, std::int32_t count, std::int32_t channels, float* dst) {
  if (channels == 2) {
    std::memcpy(dst, signal[0] + start, sizeof(float) * static_cast<std::size_t>(count));
    platform::VectorMultiplyConstantInPlace(0.5f, dst, count);
    SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>()(dst, signal[1] + start, count, 0.5f);
    return;
  }
  std::memcpy(dst, signal[0] + start, sizeof(float) * static_cast<std::size_t>(count));
  for (std::int32_t c = 1; c < channels; ++c) {
    SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>()(dst, signal[c] + start, count, 1.0f);
  }
  platform::VectorMultiplyConstantInPlace(1.0f / static_cast<float>(channels), dst, count);
}

bool HoldsAccumulators(const YAnalyzerChannel& channel) {
  for (std::int32_t level = 0; level < YAnalyzerChannel::kLevelCount; ++level) {
    for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
      if (channel.GetAccumulator(level, k) != nullptr) return true;
    }
  }
  return false;
}

}  // namespace

YSpectrumAnalyzer::YSpectrumAnalyzer() {
  smoothing.UseSmoothnessEnvelope(smoothnessEnvelope);
  for (std::int32_t i = 0; i < kCurveLayerCount; ++i) {
    YSpectrumLayer& layer = curveLayers[i];
    layer.channel = &channels[i % 2];
    layer.kind = i / 2;
    layer.display.smoother = &smoothing;
  }
  // The analyzer's curve is made now, so the layer's pointer holds for the analyzer's life.
  comparisonLayer.comparison = comparison.Made();
  comparisonLayer.display.smoother = &smoothing;
  YSpectrumLayer* all[kCurveLayerCount + 2];
  for (std::int32_t i = 0; i < kCurveLayerCount; ++i) all[i] = &curveLayers[i];
  all[kCurveLayerCount] = &comparisonLayer;
  all[kCurveLayerCount + 1] = &sonogram;
  for (YSpectrumLayer* layer : all) {
    YSpectrumDisplaySettings& d = layer->display;
    d.viewType = &viewType;
    d.peakSmoothing = &maximizedSmoothing;
    d.slope = &slope;
    d.gain = &gain;
    d.deharmonize = &deharmonize;
    d.normalize = &normalize;
    d.normalizeAbove0 = &normalizeAbove0;
    d.normalizationLevel = &peakMaximum;
    d.usePeakMaximum = &usePeakMax;
    layer->decay = &decay;
    layer->owner = this;
    layer->SetFlag(YSpectrumLayer::FollowRangeY, false);
  }
  sonogram.channel = &channels[0];
  sonogram.analyzer = this;
  channels[0].AddListener(&sonogram);
  extraLayers.push_back(&sonogram);
  UpdateSmoothing();
}

YSpectrumAnalyzer::~YSpectrumAnalyzer() {
  // Each graph detaches itself from the copy of the list it is told from.
  const std::vector<YAnalyzerGraph*> attached = graphs;
  for (YAnalyzerGraph* graph : attached) graph->AnalyzerDestroyed();
  graphs.clear();
}

void YSpectrumAnalyzer::Setup(double rate, bool configureChannels) {
  if (!IsUsableRate(rate)) return;
  if (windowType < 0 || windowType > 8) throw YException("Unknown signal window type.");
  requestedRate = rate;
  if (!WantsLayout()) return ReleaseLayout();
  const std::int32_t n = superResolution ? 2048 : (1 << Bounded(fftSizePow, 8, 16));
  SetAnalysisLayout(rate, n, 20000.0, timeResolution);
  ApplySettings(configureChannels);
}

void YSpectrumAnalyzer::SetAnalysisLayout(double rate, std::int32_t n, double topFrequency, double t) {
  if (!IsUsableRate(rate)) return;
  const Shape wanted = ShapeOf(rate, n, topFrequency, t, windowType);
  if (Has(wanted)) return;
  // Built off the locks; a size or window type that fails leaves the current layout as it was.
  YAnalysisLayout next;
  next.Prepare(wanted, window.GetKaiserAttenuation());
  {
    YLocker locker(settingsLock);
    YLocker reading(&readLock);
    YLocker feeding(&feedLock);
    Swap(next);
    if (shape.decimation > 1) {
      for (std::int32_t k = 0; k < kDecimationSections; ++k) {
        decimationFilter[k].Design(YFilterSection::LowPass, 0.0, 24900.0, static_cast<float>(rate),
                                   ButterworthQTable[kDecimationSections - 1][k]);
      }
      YFilterSection::PrepareCascade(decimationFilter, decimationSections);
    }
  }
  // next now holds the previous layout, freed here after the locks are released.
}

YAnalyzerChannelSettings YSpectrumAnalyzer::MakeChannelSettings(const bool* kinds) const {
  YAnalyzerChannelSettings s;
  s.averageLength = std::isfinite(averageLength) ? std::max(averageLength, 0.0) : 0.0;
  s.overlapFraction = 1.0 - 1.0 / (1 << Bounded(overlapPow, 0, 4));
  s.superResolution = superResolution;
  s.logAveraging = logAveraging;
  for (std::int32_t k = 0; k < 5; ++k) s.kindEnabled[k] = kinds[k];
  return s;
}

std::int32_t YSpectrumAnalyzer::GetSourceMode() const {
  const bool input = (sourceFlags & kOffersInput) != 0;
  const bool side = (sourceFlags & kOffersSideChain) != 0;
  if (!input && !side) return -1;
  if (source < 0 || source > 5) return -2;
  if (input && side) return source;
  return input ? kSourceTableInput[source] : kSourceTableSideChain[source];
}

bool YSpectrumAnalyzer::AnalysesTwoSignals() const { return activeChannelMode == 3 || GetSourceMode() >= 3; }

void YSpectrumAnalyzer::ApplySettings(bool configureChannels) {
  if (shape.rate < 1.0) return;
  const bool shown = enabled && visible;
  if (shown || sonogramEnabled) {
    if (prefilterDepth > 1e-10 && prefilter.IsConstant(0.0)) {
      YLocker locker(&prefilterLock);
      prefilterActive = false;
    } else {
      float gains[kDisplayPoints];
      prefilterCurve.Build(prefilter, false, false);
      const double x0 = prefilter.MinX;
      const double x1 = prefilter.MaxX;
      prefilterCurve.FillRamp(gains, x0, (x1 - x0) / (kDisplayPoints - 1), kDisplayPoints);
      const double depth = std::isfinite(prefilterDepth) ? prefilterDepth : 0.0;
      for (float& g : gains) {
        // A stored depth or curve far out of range must not turn spectra into 0 × ∞.
        const double v = std::exp(-kNepersPerDecibel * depth * g);
        g = v == v ? static_cast<float>(std::clamp(v, 1e-10, 1e10)) : 1.0f;
      }
      YLocker locker(&prefilterLock);
      std::memcpy(prefilterGains, gains, sizeof prefilterGains);
      prefilterActive = true;
    }
  }
  if (configureChannels) {
    bool kinds[5];
    for (std::int32_t k = 0; k < 5; ++k) kinds[k] = shown && curveEnabled[k];
    std::copy(kinds, kinds + 5, visibleCurves);
    {
      YLocker locker(settingsLock);
      activeChannelMode = channelMode;
    }
    if (sonogramEnabled) kinds[0] = true;
    const YAnalyzerChannelSettings own = MakeChannelSettings(kinds);
    if (sonogramEnabled || enableWhenHidden || shown) {
      for (YAnalyzerChannel& c : channels) {
        ConfigureChannel(c, own);
        ResetChannel(c);
      }
    } else {
      // Nothing reads the spectra: channels that hold any give them away.
      for (YAnalyzerChannel& c : channels) {
        if (HoldsAccumulators(c)) ConfigureChannel(c, own);
      }
    }
    for (std::size_t i = 0; i < extraChannels.size(); ++i) {
      const std::int32_t wanted = extraChannelKinds[i];
      bool extra[5] = {};
      for (std::int32_t digit = 0; digit < 4; ++digit) {
        const std::int32_t d = wanted == -1 ? 0 : (wanted >> (4 * digit)) & 0xF;
        if (d >= 1 && d <= 5) extra[d - 1] = true;
      }
      if (wanted == -1) std::fill(extra, extra + 5, true);
      ConfigureChannel(*extraChannels[i], MakeChannelSettings(extra));
    }
    const bool two = AnalysesTwoSignals();
    for (std::int32_t k = 0; k < 5; ++k) {
      curveLayers[2 * k].SetVisible(shown && curveEnabled[k]);
      curveLayers[2 * k + 1].SetVisible(shown && curveEnabled[k] && two);
    }
    sonogram.SetVisible(sonogramEnabled);
    if (!sonogramEnabled) sonogram.Clear();
  }
  {
    // The feed reads both before it takes any lock of its own.
    YLocker locker(settingsLock);
    // The GUI's painters read both without that lock.
    RelaxedStore(active, shown);
    RelaxedStore(sonogramActive, sonogramEnabled);
  }
  comparisonLayer.SetVisible(comparisonEnabled);
  ApplyStyles(false);
}

void YSpectrumAnalyzer::ApplyPendingGraphStyles() {
  if (graphStylesPending.exchange(false, std::memory_order_acq_rel)) ApplyStyles(true);
}

void YSpectrumAnalyzer::ApplyStyles(bool graphsToo) {
  // The painters read the layers' looks meanwhile, perhaps on another thread: every value is
  // stored as one atomic write.
  std::int32_t strip = 0;
  auto stripOf = [&](YSpectrumLayer& layer) {
    const bool strips = layer.IsVisible() && layer.look.showColorValues && !layer.look.showColorValuesFill;
    RelaxedStore(layer.look.stripIndex, strips ? strip++ : -1);
  };
  auto colour = [](YSpectrumLayer& layer, std::uint32_t c) {
    if (c < 0x01000000u) {
      RelaxedStore(layer.look.colorIndex, 1);
      RelaxedStore(layer.look.ownColor, layer.look.ownColor & 0x00FFFFFFu);
    } else {
      RelaxedStore(layer.look.colorIndex, 0);
      RelaxedStore(layer.look.ownColor, c);
    }
  };
  auto style = [&](YSpectrumLayer& layer, const YSpectrumGraphStyle& s, bool peaks, std::uint32_t c) {
    RelaxedStore(layer.look.opacity, alpha);
    RelaxedStore(layer.look.lineOpacity, s.Line);
    RelaxedStore(layer.look.lineWidth, std::clamp(s.LineWidth, 1, kMaxLineWidth));
    RelaxedStore(layer.look.fillOpacity, s.Fill);
    RelaxedStore(layer.look.peaks, peaks);
    RelaxedStore(layer.look.showColorValues, s.ShowColorValues);
    RelaxedStore(layer.look.showColorValuesFill, s.ShowColorValuesFill);
    stripOf(layer);
    colour(layer, c);
    RelaxedStore(layer.look.rainbow, rainbowEnabled);
    RelaxedStore(layer.look.rainbowAlpha, rainbowAlpha);
  };
  const bool two = AnalysesTwoSignals();
  for (std::int32_t k = 0; k < 5; ++k) {
    const YSpectrumGraphStyle& s = curveStyles[k];
    style(curveLayers[2 * k], s, s.Peaks, (two ? s.Color0 : s.Color1).ToARGB());
    style(curveLayers[2 * k + 1], s, false, s.Color1.ToARGB());
  }
  for (YSpectrumLayer* layer : extraLayers) {
    RelaxedStore(layer->look.opacity, alpha);
    stripOf(*layer);
  }
  style(comparisonLayer, comparisonStyle, false, comparisonStyle.Color0.ToARGB());
  RelaxedStore(sonogram.look.opacity, alpha * sonogramAlpha);
  // A floor at or above −1 dB leaves no range to draw, and nothing lies below the −200 dB of the
  // dB conversion (a lower floor would also ask the level scale for millions of marks); the
  // stored value stays as loaded.
  const std::int32_t floorDb = resolutionDb >= -1 ? -60 : std::max(resolutionDb, -200);
  RelaxedStore(displayFloorDb, static_cast<double>(floorDb));
  // The level scale and the graphs belong to the GUI thread.
  if (!graphsToo) {
    graphStylesPending.store(true, std::memory_order_release);
    return;
  }
  graphStylesPending.store(false, std::memory_order_release);
  if (floorDb != lastScaleDb) {
    levelScale.SetLinearWithUnit(floorDb, 0.0, 10, YString("dB"));
    lastScaleDb = floorDb;
  }
  for (YAnalyzerGraph* graph : graphs) {
    if ((sourceFlags & kShowsLevelsLeft) != 0) graph->SetLevelRange(0, floorDb, 0.0, levelScale);
    if ((sourceFlags & kShowsLevelsRight) != 0) graph->SetLevelRange(1, floorDb, 0.0, levelScale);
    graph->SetColors(axisColor, gridColor);
    graph->Invalidate();
  }
}

void YSpectrumAnalyzer::Store(const YStoreContext& context) {
  {
    // The smoothing passes compile the envelope under the bank's lock.
    YLocker bank(&smoothing.GetLock());
    StoreSettings(context);
  }
  if (!context.IsSaving()) UpdateSmoothing();
}

void YSpectrumAnalyzer::UpdateSmoothing() {
  // Only the read-outs use the kernels, and they take the bank's lock: building kernels under the
  // settings lock would hold up the audio thread.
  const double s = std::isfinite(smoothness) ? smoothness : 0.0;
  const double x = std::min(s * 1024.0, 1024.0);
  YLocker bank(&smoothing.GetLock());
  smoothing.SetWidthRange(minSmoothness * x, x);
}

void YSpectrumAnalyzer::ApplyPrefiltering(float* spectrum) {
  if (!(RelaxedLoad(active) || RelaxedLoad(sonogramActive))) return;
  YLocker locker(&prefilterLock);
  if (prefilterActive) {
    platform::VectorMultiply(spectrum, prefilterGains, spectrum, kDisplayPoints);
  }
}

void YSpectrumAnalyzer::GetFeedSpectrum(YAnalyzerChannel& channel, float* out, std::int32_t kind,
                                        double deharmonize) {
  // The feeding thread holds both locks already; any other caller that finds one busy reads
  // nothing rather than wait.
  YTryLocker feeding(&feedLock);
  YTryLocker locker(&channel.lock);
  if (!feeding.IsHeld() || !locker.IsHeld()) {
    platform::VectorSet(0.0f, out, kDisplayPoints);
    return;
  }
  ReadSpectrum(channel, out, kind, deharmonize, feedReadout, true);
}

void YSpectrumAnalyzer::RegisterChannel(YAnalyzerChannel* channel, std::int32_t kinds) {
  // The lists grow aside and are exchanged under the locks the feed takes.
  std::vector<YAnalyzerChannel*> grownChannels = extraChannels;
  std::vector<std::int32_t> grownKinds = extraChannelKinds;
  grownChannels.push_back(channel);
  grownKinds.push_back(kinds);
  YLocker locker(settingsLock);
  YLocker feeding(&feedLock);
  extraChannels.swap(grownChannels);
  extraChannelKinds.swap(grownKinds);
}

void YSpectrumAnalyzer::UnregisterChannel(YAnalyzerChannel* channel) {
  YLocker locker(settingsLock);
  YLocker feeding(&feedLock);
  for (std::size_t i = 0; i < extraChannels.size(); ++i) {
    if (extraChannels[i] != channel) continue;
    extraChannels.erase(extraChannels.begin() + static_cast<std::ptrdiff_t>(i));
    extraChannelKinds.erase(extraChannelKinds.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void YSpectrumAnalyzer::AttachGraph(YAnalyzerGraph* graph) {
  graphs.push_back(graph);
  graphCount.store(static_cast<std::int32_t>(graphs.size()), std::memory_order_relaxed);
  if (layoutOnDemand && shape.rate < 1.0 && IsUsableRate(requestedRate)) Setup(requestedRate, true);
}

void YSpectrumAnalyzer::DetachGraph(YAnalyzerGraph* graph) {
  graphs.erase(std::remove(graphs.begin(), graphs.end(), graph), graphs.end());
  graphCount.store(static_cast<std::int32_t>(graphs.size()), std::memory_order_relaxed);
  if (graphs.empty()) {
    // Only the painters of the graphs read the display rows, on this thread.
    for (YSpectrumLayer& layer : curveLayers) layer.ReleaseRows();
    comparisonLayer.ReleaseRows();
  }
  if (!WantsLayout()) ReleaseLayout();
}

void YSpectrumAnalyzer::ReleaseLayout() {
  for (YAnalyzerChannel& c : channels) ReleaseChannel(c);
  for (YAnalyzerChannel* c : extraChannels) ReleaseChannel(*c);
  if (fft.GetSize() == 0 && shape.rate == 0.0) return;
  YAnalysisLayout empty;
  {
    YLocker locker(settingsLock);
    YLocker reading(&readLock);
    YLocker feeding(&feedLock);
    Swap(empty);
  }
  // empty now holds the layout, freed here after the locks are released.
}

void YSpectrumAnalyzer::ReleaseChannel(YAnalyzerChannel& channel) {
  AlignedFloats frames[kLevelCount];
  std::unique_ptr<YSpectrumAccumulator> held[kLevelCount][YAnalyzerChannel::kKindCount];
  YLocker locker(settingsLock);
  YLocker channelLocker(&channel.lock);
  for (std::int32_t level = 0; level < kLevelCount; ++level) {
    channel.levels[level].frame.Swap(frames[level]);
    channel.levels[level].fill = 0;
    for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) channel.ExchangeAccumulator(level, k, held[level][k]);
  }
}

void YSpectrumAnalyzer::ConfigureChannel(YAnalyzerChannel& channel, const YAnalyzerChannelSettings& s) {
  const std::int32_t n = fft.GetSize();
  if (n < 2) return;
  const double overlap = std::isfinite(s.overlapFraction) ? std::clamp(s.overlapFraction, 0.0, 0.9375) : 0.0;
  const std::int32_t levels = s.superResolution ? kLevelCount : 1;
  // What is new is built here, off the locks: frames of another size and accumulators that are
  // missing or whose storage does not fit. Under the locks it is only exchanged, and what it
  // replaces is freed after they are released.
  AlignedFloats frames[kLevelCount];
  std::unique_ptr<YSpectrumAccumulator> built[kLevelCount][YAnalyzerChannel::kKindCount];
  std::int32_t frameCounts[kLevelCount] = {};
  double rates[kLevelCount] = {};
  for (std::int32_t level = 0; level < levels; ++level) {
    const double fps = (shape.analysisRate / (1 << level)) / ((1.0 - overlap) * n);
    const double count = std::isfinite(s.averageLength * fps) ? s.averageLength * fps : 1.0;
    frameCounts[level] = static_cast<std::int32_t>(std::clamp(count, 1.0, double(kMaxFramesPerLevel)));
    rates[level] = fps;
    if (channel.levels[level].frame.GetLength() != n) frames[level].SetLength(n);
    for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
      const YSpectrumAccumulator* current = channel.GetAccumulator(level, k);
      if (!s.kindEnabled[k] || (current != nullptr && current->Fits(frameCounts[level], n))) continue;
      built[level][k].reset(CreateSpectrumAccumulator(k));
      built[level][k]->Configure(frameCounts[level], n, fps);
    }
  }
  AlignedFloats deferred;
  if (channel.deferred.GetLength() != YAnalyzerChannel::kDeferredCapacity) {
    deferred.SetLength(YAnalyzerChannel::kDeferredCapacity);
  }
  YLocker locker(settingsLock);
  // The feed lock guards what the feed held back.
  YLocker feeding(&feedLock);
  YLocker channelLocker(&channel.lock);
  if (deferred.GetData() != nullptr) channel.deferred.Swap(deferred);
  channel.deferredCount = 0;
  channel.gap.store(false, std::memory_order_relaxed);
  channel.averageLength = s.averageLength;
  channel.overlapSamples = static_cast<std::int32_t>(n * overlap) & ~3;
  channel.superResolution = s.superResolution;
  channel.logAveraging = s.logAveraging;
  for (std::int32_t level = 0; level < kLevelCount; ++level) {
    YAnalyzerLevel& l = channel.levels[level];
    // A level beyond the ones in use gives its frame and accumulators away (to be freed); a level
    // in use takes the frame built for it, if any.
    if (level >= levels || frames[level].GetData() != nullptr) l.frame.Swap(frames[level]);
    l.fill = 0;
    for (auto& st : l.halfBandState) st = YFilterSectionState{};
    for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
      if (level >= levels || !s.kindEnabled[k] || built[level][k] != nullptr) {
        channel.ExchangeAccumulator(level, k, built[level][k]);
      } else if (YSpectrumAccumulator* a = channel.GetAccumulator(level, k)) {
        a->Configure(frameCounts[level], n, rates[level]);
      }
    }
  }
  channel.decimationPhase = 0;
  for (auto& st : channel.decimationState) st = YFilterSectionState{};
}

void YSpectrumAnalyzer::ResetChannel(YAnalyzerChannel& channel) {
  YLocker locker(&channel.lock);
  const std::int32_t levels = channel.superResolution ? kLevelCount : 1;
  for (std::int32_t level = 0; level < levels; ++level) {
    for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
      if (YSpectrumAccumulator* a = channel.GetAccumulator(level, k)) a->Reset(channel.logAveraging);
    }
  }
}

bool YSpectrumAnalyzer::SideIsFed() const {
  if (!(RelaxedLoad(active) || RelaxedLoad(sonogramActive) || enableWhenHidden)) return false;
  return enableWhenHidden || (GetGraphCount() > 0 && !freeze);
}

void YSpectrumAnalyzer::FeedAnalyzerSources(const float* const* input, const float* const* sideChain,
                                            const float* const* output, std::int32_t samples, std::int32_t count) {
  if (!SideIsFed() || samples < 1 || count < 1) return;
  // The audio thread never waits: while a set-up holds the feed lock this block is dropped, and
  // the frames start afresh after it.
  YTryLocker feeding(&feedLock);
  if (!feeding.IsHeld()) {
    for (YAnalyzerChannel& c : channels) c.MarkGap();
    return;
  }
  const std::int32_t m = GetSourceMode();
  auto feed = [&](const float* const* signal, std::int32_t target) {
    if (signal != nullptr) FeedChannels(signal, samples, count, target);
  };
  switch (m) {
    case -1:
    case 1:
      feed(output, -1);
      break;
    case 0:
      feed(input, -1);
      break;
    case 2:
      feed(sideChain, -1);
      break;
    case 3:
      feed(input, 0);
      feed(output, 1);
      break;
    case 4:
      feed(input, 0);
      feed(sideChain, 1);
      break;
    case 5:
      feed(output, 0);
      feed(sideChain, 1);
      break;
    default:
      break;
  }
}

void YSpectrumAnalyzer::FeedMix(YAnalyzerChannel& channel, const float* const* signal, std::int32_t samples,
                                std::int32_t count) {
  // One chunk on the stack rather than a buffer in every analyzer; longer blocks go through it
  // piece by piece.
  alignas(64) float scratch[kChunk];
  for (std::int32_t start = 0; start < samples; start += kChunk) {
    const std::int32_t m = std::min(kChunk, samples - start);
    MixDown(signal, start, m, count, scratch);
    FeedChannel(channel, scratch, m);
  }
}

void YSpectrumAnalyzer::FeedChannels(const float* const* signal, std::int32_t samples, std::int32_t count,
                                     std::int32_t target) {
  if (signal == nullptr || samples < 1 || count < 1) return;
  YAnalyzerChannel& to = channels[target == 1 ? 1 : 0];
  if (count < 2) {
    FeedChannel(to, signal[0], samples);
    return;
  }
  YTryLocker feeding(&feedLock);
  if (!feeding.IsHeld()) {
    for (YAnalyzerChannel& c : channels) c.MarkGap();
    return;
  }
  switch (activeChannelMode) {
    case 0:
      FeedChannel(to, signal[0], samples);
      break;
    case 1:
      FeedChannel(to, signal[1], samples);
      break;
    case 2:
      FeedMix(to, signal, samples, count);
      break;
    case 3:
      if (target == -1) {
        FeedChannel(channels[0], signal[0], samples);
        FeedChannel(channels[1], signal[1], samples);
      } else {
        FeedMix(to, signal, samples, count);
      }
      break;
    default:
      break;
  }
}

void YSpectrumAnalyzer::FeedAnalysisChannel(const float* const* signal, std::int32_t samples, std::int32_t count,
                                            YAnalyzerChannel& target, bool force) {
  if ((!force && GetGraphCount() == 0) || freeze) return;
  if (signal == nullptr || samples < 1 || count < 1) return;
  YTryLocker feeding(&feedLock);
  if (!feeding.IsHeld()) {
    target.MarkGap();
    return;
  }
  if (activeChannelMode == 1 && count >= 2) {
    FeedChannel(target, signal[1], samples);
  } else if (activeChannelMode == 2 && count >= 2) {
    FeedMix(target, signal, samples, count);
  } else {
    FeedChannel(target, signal[0], samples);
  }
}

void YSpectrumAnalyzer::FeedChannel(YAnalyzerChannel& channel, const float* x, std::int32_t n) {
  if (x == nullptr || n < 1) return;
  YTryLocker feeding(&feedLock);
  if (!feeding.IsHeld()) {
    channel.MarkGap();
    return;
  }
  // A reader holds the channel's lock while it reads the averages: the samples wait in the
  // channel's own store for the next feed rather than the audio thread for the reader.
  YTryLocker locker(&channel.lock);
  if (!locker.IsHeld()) {
    Defer(channel, x, n);
    return;
  }
  const std::int32_t size = fft.GetSize();
  if (size < 2) return;
  // Configuring allocates, which the audio thread must not: a channel nobody configured analyses
  // nothing.
  if (!channel.IsConfigured() || channel.levels[0].frame.GetLength() != size) return;
  if (spectrumInput) {
    // A short frame leaves the rest of the spectrum empty, not as the last frame left it.
    const std::int32_t m = std::min(n, size);
    std::memcpy(fftBuffer.GetData(), x, sizeof(float) * static_cast<std::size_t>(m));
    std::memset(fftBuffer.GetData() + m, 0, sizeof(float) * static_cast<std::size_t>(size - m));
    ProcessSpectrum(channel, fftBuffer.GetData(), 0);
    for (YSpectrumListener* l : channel.listeners) l->OnSpectrumReady(channel);
    return;
  }
  CatchUp(channel);
  FeedSamples(channel, x, n);
}

void YSpectrumAnalyzer::Defer(YAnalyzerChannel& channel, const float* x, std::int32_t n) {
  // A transformed frame stands alone: one that cannot be handed over is simply not shown.
  if (spectrumInput) return;
  float* store = channel.deferred.GetData();
  if (store == nullptr || n > channel.deferred.GetLength() - channel.deferredCount) {
    channel.deferredCount = 0;
    channel.MarkGap();
    return;
  }
  std::memcpy(store + channel.deferredCount, x, sizeof(float) * static_cast<std::size_t>(n));
  channel.deferredCount += n;
}

void YSpectrumAnalyzer::CatchUp(YAnalyzerChannel& channel) {
  if (channel.gap.exchange(false, std::memory_order_relaxed)) {
    channel.deferredCount = 0;
    for (YAnalyzerLevel& level : channel.levels) level.fill = 0;
  }
  if (channel.deferredCount == 0) return;
  const std::int32_t n = channel.deferredCount;
  channel.deferredCount = 0;
  FeedSamples(channel, channel.deferred.GetData(), n);
}

void YSpectrumAnalyzer::FeedSamples(YAnalyzerChannel& channel, const float* x, std::int32_t n) {
  if (shape.decimation < 2) {
    AppendSamples(channel, x, n);
    return;
  }
  // The pre-decimated samples of one chunk.
  alignas(64) float scratch[kChunk];
  for (std::int32_t start = 0; start < n; start += kChunk) {
    const std::int32_t m = std::min(kChunk, n - start);
    SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(decimationFilter, channel.decimationState,
                                                            decimationSections, x + start, scratch, m, false);
    // The pick phase runs on across blocks, so every D-th sample of the stream is kept.
    std::int32_t kept = 0;
    std::int32_t phase = channel.decimationPhase;
    for (std::int32_t i = 0; i < m; ++i) {
      if (phase == 0) scratch[kept++] = scratch[i];
      phase = phase + 1 == shape.decimation ? 0 : phase + 1;
    }
    channel.decimationPhase = phase;
    AppendSamples(channel, scratch, kept);
  }
}

void YSpectrumAnalyzer::AppendSamples(YAnalyzerChannel& channel, const float* x, std::int32_t n) {
  const std::int32_t size = fft.GetSize();
  YAnalyzerLevel& level = channel.levels[0];
  while (n > 0) {
    const std::int32_t m = std::min(n, size - level.fill);
    if (x != nullptr) {
      std::memcpy(level.frame.GetData() + level.fill, x, sizeof(float) * static_cast<std::size_t>(m));
      x += m;
    } else {
      std::memset(level.frame.GetData() + level.fill, 0, sizeof(float) * static_cast<std::size_t>(m));
    }
    level.fill += m;
    n -= m;
    if (level.fill >= size) ProcessFrame(channel, 0);
  }
}

void YSpectrumAnalyzer::AdvanceIdle(std::int32_t samples) {
  if (!(RelaxedLoad(active) || RelaxedLoad(sonogramActive)) || samples < 1) return;
  if (!enableWhenHidden && (GetGraphCount() == 0 || freeze)) return;
  // Silence that finds a lock busy is skipped: the next advance or block moves the frames on.
  YTryLocker feeding(&feedLock);
  if (!feeding.IsHeld()) return;
  const std::int32_t size = fft.GetSize();
  if (size < 2 || spectrumInput) return;
  auto advance = [&](YAnalyzerChannel& channel) {
    YTryLocker locker(&channel.lock);
    if (!locker.IsHeld()) return;
    if (!channel.IsConfigured() || channel.levels[0].frame.GetLength() != size) return;
    CatchUp(channel);
    AppendSamples(channel, nullptr, samples);
  };
  advance(channels[0]);
  if (AnalysesTwoSignals()) advance(channels[1]);
  for (YAnalyzerChannel* c : extraChannels) advance(*c);
}

void YSpectrumAnalyzer::FeedLevel(YAnalyzerChannel& channel, std::int32_t level) {
  const std::int32_t size = fft.GetSize();
  YAnalyzerLevel& from = channel.levels[level];
  YAnalyzerLevel& to = channel.levels[level + 1];
  if (to.frame.GetLength() != size) return;
  const float* input = from.frame.GetData() + channel.overlapSamples;
  std::int32_t remaining = (size - channel.overlapSamples) / 2;
  float* scratch = halfBandScratch.GetData();
  while (remaining > 0) {
    const std::int32_t m = std::min(remaining, size - to.fill);
    SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(halfBandFilter, from.halfBandState, halfBandSections,
                                                            input, scratch, 2 * m, false);
    float* out = to.frame.GetData() + to.fill;
    for (std::int32_t i = 0; i < m; ++i) out[i] = scratch[2 * i];
    to.fill += m;
    input += 2 * m;
    remaining -= m;
    if (to.fill >= size) ProcessFrame(channel, level + 1);
  }
}

void YSpectrumAnalyzer::ProcessFrame(YAnalyzerChannel& channel, std::int32_t level) {
  const std::int32_t size = fft.GetSize();
  YAnalyzerLevel& l = channel.levels[level];
  if (l.frame.GetLength() != size) return;
  if (level <= 3 && channel.superResolution) FeedLevel(channel, level);
  const std::int32_t w = std::min(window.GetLength(), size);
  float* buffer = fftBuffer.GetData();
  platform::VectorMultiply(l.frame.GetData(), window.GetValues(), buffer, w);
  if (w < size) std::memset(buffer + w, 0, sizeof(float) * static_cast<std::size_t>(size - w));
  fft.Forward(buffer);
  ProcessSpectrum(channel, buffer, level);
  const std::int32_t keep = channel.overlapSamples;
  std::memmove(l.frame.GetData(), l.frame.GetData() + size - keep, sizeof(float) * static_cast<std::size_t>(keep));
  l.fill = keep;
  if (level == 0) {
    for (YSpectrumListener* listener : channel.listeners) listener->OnSpectrumReady(channel);
  }
}

void YSpectrumAnalyzer::ProcessSpectrum(YAnalyzerChannel& channel, float* x, std::int32_t level) {
  const std::int32_t b = fft.GetSize() / 2;
  float* m = magnitudes.GetData();
  x[1] = 0.0f;
  platform::VectorMagnitudeComplex(x, m, b);
  platform::VectorMultiplyConstantInPlace(windowGain, m, b);
  // A frame that held a sample that is not finite reads as silence: in the running sums of the
  // averages it would stay for good.
  for (std::int32_t k = 0; k < b; ++k) {
    if (!(m[k] <= std::numeric_limits<float>::max())) m[k] = 0.0f;
  }
  if (peakDetection > 1e-10) {
    float top = 0.0f;
    platform::VectorMax(m, b, &top);
    const float threshold = static_cast<float>(top * std::pow(10.0, peakDetectionThreshold / 20.0));
    const float a = static_cast<float>(std::exp2(kPeakAttenuationExponent * peakDetection));
    std::int32_t from = 0;
    if (fft.GetSize() >= 10) {
      for (std::int32_t k = 2; k <= std::max(b, 5) - 3; ++k) {
        const bool peak = m[k] > threshold && m[k - 2] < m[k - 1] && m[k - 1] < m[k] && m[k] > m[k + 1] &&
                          m[k + 1] > m[k + 2];
        if (!peak) continue;
        for (std::int32_t i = from; i < k; ++i) m[i] *= a;
        from = k + 1;
      }
    }
    for (std::int32_t i = from; i < b; ++i) m[i] *= a;
  }
  if (channel.logAveraging) {
    for (std::int32_t k = 0; k < b; ++k) m[k] = std::log(std::max(m[k], 1e-10f));
  }
  for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) {
    if (YSpectrumAccumulator* a = channel.GetAccumulator(level, k)) a->Add(m);
  }
}
