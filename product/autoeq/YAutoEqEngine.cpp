/*
 * Measures audio and derives the correction curve for an auto-equalizer. A capture averages a
 * signal into one of two stored spectra; PerformEqualize() turns both into decibel curves and
 * hands their difference to the virtual Equalize(). The analyzer exists only while something needs
 * it: Analysis() makes it, ReleaseUnusedAnalysis() drops it, and analyzerSettings carries its
 * settings in between. Exchange() swaps it under the processing lock and then analysisLock, while
 * the audio feeds only try analysisLock and skip a block instead of waiting.
 */
#include "product/autoeq/YAutoEqEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analyzer/engine/SpectrumAccumulators.h"
#include "analyzer/spectrum/StoreComparisonSpectrum.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/math/Decibels.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/editing/YDialogService.h"

namespace {

// A marker for PrepareTargetCurve(), compared exactly: as fill it asks for the values at the
// range's edges to be carried outwards.
constexpr float kExtendEdges = 3.4e38f;
constexpr double kLog10Of20 = kLogFrequencyLow;
constexpr double kLog10Of20000 = kLogFrequencyHigh;
// Analyzer option bits the equalizers set: the input and side-chain are offered, the right scale
// is shown, the left one is not.
constexpr std::uint8_t kClearedSourceFlags = YSpectrumAnalyzerSettings::kShowsLevelsLeft;
constexpr std::uint8_t kSetSourceFlags = YSpectrumAnalyzerSettings::kOffersSideChain |
                                         YSpectrumAnalyzerSettings::kOffersInput |
                                         YSpectrumAnalyzerSettings::kShowsLevelsRight;

const char kNothingToEqualize[] =
    "There is nothing to equalize, because the analysis shows it is already perfect.";
const char kSeparationHint[] =
    "\n\nSince you are trying to separate, you may want to use Settings/Space in mix limit controller to increase "
    "the requested separation limit.";

// A bool written always and, when loading, taken only when present.
void StoreBoolKept(const YStoreContext& context, YAttributeKey key, bool& value) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    YVariant v;
    v.SetBool(value);
    item.SetAttribute(key.Hashed(), std::move(v));
  } else if (item.HasAttribute(key.Hashed())) {
    // GetAttribute() takes no key and refers to the attribute HasAttribute() has just found, so
    // the two calls belong together.
    value = item.GetAttribute().AsBool();
  }
}

// The analysis in a child item of its own while it is defined.
void StoreAnalysis(const YStoreContext& context, const YString& key, YAutoEqEngine& engine, bool target,
                   bool defined) {
  // Store() handles the flag before the spectrum, so on loading this already tests the loaded
  // flag.
  if (!defined) return;
  YXMLItem& item = *context.item;
  YXMLItem* child = nullptr;
  if (context.IsSaving()) {
    child = item.GetOrAddSubItem(key);
  } else if (item.HasSubItem(key)) {
    child = item.GetSubItem();
  } else {
    return;
  }
  YStoreContext nested = context.WithItem(child);
  StoreComparisonSpectrum(target ? engine.GetTargetAnalysis() : engine.GetSourceAnalysis(), nested);
}

// A value's text in the "value" attribute of a child item; loading without one resets the default.
void StoreTextSetting(const YStoreContext& context, const YString& key, YValue& value) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    item.GetOrAddSubItem(key)->SetAttributeString("value", value.GetText());
  } else if (item.HasSubItem(key) && item.GetSubItem()->HasAttribute("value")) {
    value.SetText(item.GetSubItem()->GetAttribute().AsString());
  } else {
    value.SetDefault();
  }
  // Runs after loading and saving alike, so a stored text outside the limits does not stay in the
  // value.
  value.Clamp();
}

void StoreEnvelope(const YStoreContext& context, const YString& key, YEnvelope& envelope) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    envelope.Store(context.WithItem(item.GetOrAddSubItem(key)), true);
  } else if (item.HasSubItem(key)) {
    envelope.Store(context.WithItem(item.GetSubItem()), true);
  }
}

}  // namespace

YAutoEqEngine::YAutoEqEngine() {
  spaceInMixLimit.Inc = 0.025;
  spaceInMixLimit.MaxInc = 0.25;
  correctionEnvelope.SetLine(0.0, 1.0);
}

YAutoEqEngine::~YAutoEqEngine() = default;

const char* YAutoEqEngine::InvalidSourceText() { return "Invalid source data. Please perform analysis."; }

void YAutoEqEngine::Store(const YStoreContext& context) {
  StoreBoolKept(context, "SourceAnalysisDefined", sourceDefined);
  StoreAnalysis(context, "SourceAnalysis", *this, false, sourceDefined);
  StoreBoolKept(context, "TargetAnalysisDefined", targetDefined);
  StoreAnalysis(context, "TargetAnalysis", *this, true, targetDefined);
  StoreBool(context, "NeverAmplify", neverAmplify, false);
  StoreTextSetting(context, "AdaptionFrequencyMin", adaptionFrequencyMin);
  StoreTextSetting(context, "AdaptionFrequencyMax", adaptionFrequencyMax);
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    YXMLItem* child = item.GetOrAddSubItem("SpaceInMixLimit");
    spaceInMixLimit.Store(context.WithItem(child));
    // An item that received neither attribute nor child carries no information and is removed.
    // Loading treats the missing item as the default.
    if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) item.RemoveSubItem(child, false);
  } else if (item.HasSubItem("SpaceInMixLimit")) {
    spaceInMixLimit.Store(context.WithItem(item.GetSubItem()));
  } else {
    spaceInMixLimit.SetDefault();
  }
  spaceInMixLimit.Clamp();
  StoreEnvelope(context, "SaldreyEnvelope", correctionEnvelope);
  // An envelope without points would give PrepareTargetCurve() no shape to read, so the
  // constructor's line is put back.
  if (correctionEnvelope.GetCount() == 0) correctionEnvelope.SetLine(0.0, 1.0);
  StoreEnvelope(context, "TargetAnalysisEnvelope", targetAnalysisGraph.envelope);
  // Only loading changes settings the analyzer depends on, so saving does not touch its set-up.
  if (!context.IsSaving()) SetSampleRate(sampleRate, true);
}

void YAutoEqEngine::SetSampleRate(double rate, bool reSetup) {
  sampleRate = rate;
  // The negated test also turns NaN away. The rate is already stored by then, which is why
  // Analysis() tests it again before it sets the analyzer up.
  if (!(rate > 0.0) || !std::isfinite(rate)) return;
  // A value whose name is empty leaves the matching analyzer setting alone.
  const bool averagingNamed = !averagingTime.GetName(false).IsEmpty();
  const bool smoothnessNamed = !smoothness.GetName(false).IsEmpty();
  {
    YLocker locker(analysis != nullptr ? analysis->analyzer.settingsLock : nullptr);
    YSpectrumAnalyzerSettings& settings = AnalyzerSettings();
    if (averagingNamed) settings.averageLength = averagingTime.GetEdited();
    if (smoothnessNamed) settings.smoothness = smoothness.GetEdited();
  }
  // Without a graph the analyzer keeps a layout only while a capture runs.
  if (analysis != nullptr) analysis->analyzer.layoutHeld.store(IsCapturing(), std::memory_order_relaxed);
  // This can free the analysis, so a reference into it taken before a SetSampleRate() call must
  // not be used afterwards.
  if (!AnalysisWanted()) return ReleaseUnusedAnalysis();
  if (analysis == nullptr) {
    // Made with the settings' smoothing and set up at the rate.
    Analysis();
    return;
  }
  YSpectrumAnalyzer& analyzer = analysis->analyzer;
  if (smoothnessNamed) analyzer.UpdateSmoothing();
  // The analyzer builds a changed layout before it takes the lock and only swaps it in under it.
  analyzer.Setup(rate, reSetup);
}

void YAutoEqEngine::SetAnalyzerShown(bool shown) {
  YSpectrumAnalyzerSettings& settings = AnalyzerSettings();
  // An analyzer allowed to run hidden counts as shown, so closing the editor does not stop it.
  shown = shown || settings.enableWhenHidden;
  if (settings.visible == shown) return;
  settings.visible = shown;
  // Hiding only changes the flag. The analysis itself goes at a later SetSampleRate() or
  // PerformEqualize(), if nothing else wants it.
  if (!shown) return;
  // A rate of at least 1 means the analyzer has been set up before, so applying the settings is
  // enough.
  if (analysis != nullptr && analysis->analyzer.shape.rate >= 1.0) {
    analysis->analyzer.ApplySettings(true);
  } else {
    // The layout waited for a shown analyzer: made now, on the update step.
    SetSampleRate(sampleRate, true);
  }
}

YSpectrumAnalyzerSettings& YAutoEqEngine::AnalyzerSettings() {
  // The analyzer's own settings count while it exists, the engine's copy otherwise. The returned
  // reference goes stale when the analyzer is made or released, so fetch it again instead of
  // keeping it.
  if (analysis != nullptr) return analysis->analyzer;
  return analyzerSettings;
}

bool YAutoEqEngine::AnalysisWanted() const {
  if (analysis != nullptr) return analysis->analyzer.WantsLayout();
  return analyzerSettings.AsksForAnalysis() || IsCapturing();
}

YAutoEqAnalysis& YAutoEqEngine::Analysis() {
  if (analysis != nullptr) return *analysis;
  // Built whole before the feeds can find it.
  auto made = std::make_unique<YAutoEqAnalysis>();
  YSpectrumAnalyzer& analyzer = made->analyzer;
  // Takes over the settings that ReleaseUnusedAnalysis() saved or that were made while there was
  // no analyzer.
  analyzer.AssignSettings(analyzerSettings);
  // Only a shown analyzer or a capture reads the analysis.
  analyzer.layoutOnDemand = true;
  analyzer.settingsLock = processingLock;
  analyzer.UpdateSmoothing();
  // Before Initialize() has enabled captures the analyzer is made without the capture channel;
  // Initialize() then adds it.
  if (capturesAnalyses) AddCapture(*made);
  // Without being wanted the set-up only notes the rate, for a graph attached later.
  if (sampleRate > 0.0 && std::isfinite(sampleRate)) {
    analyzer.layoutHeld.store(IsCapturing(), std::memory_order_relaxed);
    analyzer.Setup(sampleRate, true);
  }
  // Afterwards made is empty and the member owns the new object.
  Exchange(made);
  return *analysis;
}

void YAutoEqEngine::AddCapture(YAutoEqAnalysis& to) {
  YSpectrumAnalyzer& analyzer = to.analyzer;
  analyzer.RegisterChannel(&to.capture, kCaptureKind + 1);
  YAnalysisCurveDisplay* displays[] = {&to.liveDisplay, &to.sourceDisplay, &to.targetDisplay};
  for (YAnalysisCurveDisplay* d : displays) {
    d->owner = &analyzer;
    d->display = analyzer.curveLayers[0].display;
    // The analyzer holds plain pointers to the displays. Both are members of the same
    // YAutoEqAnalysis, so they live and go together.
    analyzer.extraLayers.push_back(d);
  }
  to.liveDisplay.channel = &to.capture;
  to.liveDisplay.kind = kCaptureKind;
  // The style is remembered in the engine, so a newly made analysis draws the live curve as the
  // last capture did.
  to.liveDisplay.style = liveStyle;
  to.sourceDisplay.ShowStored(GetSourceAnalysis());
  // The display gets the address of the flag and not its value, so starting or finishing a capture
  // needs no extra call to update it.
  to.sourceDisplay.valid = &sourceDefined;
  to.sourceDisplay.style = 3;
  to.targetDisplay.ShowStored(GetTargetAnalysis());
  to.targetDisplay.valid = &targetDefined;
  to.targetDisplay.style = 2;
}

void YAutoEqEngine::ReleaseUnusedAnalysis() {
  if (analysis == nullptr || analysis->analyzer.WantsLayout()) return;
  // Changes made while the analyzer existed are held only by it. They are copied back before it
  // goes, or the next Analysis() would start from outdated settings.
  analyzerSettings.AssignSettings(analysis->analyzer);
  std::unique_ptr<YAutoEqAnalysis> gone;
  Exchange(gone);
  // gone is freed here, after the locks: no feed holds it any more.
}

void YAutoEqEngine::Exchange(std::unique_ptr<YAutoEqAnalysis>& other) {
  // The processing lock keeps a set-up on another thread from reading the analysis meanwhile;
  // the feeds only try the analysis lock.
  YLocker processing(processingLock);
  // Code that needs both locks must take them in this order, or two threads could wait for each
  // other.
  YLocker exchanging(&analysisLock);
  analysis.swap(other);
}

void YAutoEqEngine::StoreAnalyzer(const YStoreContext& context) {
  if (analysis != nullptr) return analysis->analyzer.Store(context);
  analyzerSettings.StoreSettings(context);
}

void YAutoEqEngine::SetProcessingLock(YLockable* lock) {
  processingLock = lock;
  // An existing analyzer gets the lock here; one made later takes it from processingLock in
  // Analysis().
  if (analysis != nullptr) analysis->analyzer.settingsLock = lock;
}

// Works in place on kPoints decibel values. It finds the adaption range as grid indices j and l,
// fills what lies outside, lowers the curve if amplifying is barred, and finally reshapes the
// values in the range by the correction envelope.
void YAutoEqEngine::PrepareTargetCurve(float* curve, float fill) {
  // Built for this call only: a curve per engine would be kept for the rare equalize.
  YEnvelopeCurve correctionCurve;
  workGrid.SetFrequencyRange(kPoints, kAudibleLowHertz, kAudibleHighHertz);
  const float* f = workGrid.GetFrequencies();
  // If no point reaches the minimum, j stays at the last point, and if none lies below the
  // maximum, l stays 0. The test l <= j then ends the call before the shaping. The 1e-10 keeps a
  // point that equals a limit but for rounding.
  std::int32_t j = kPoints - 1;
  for (std::int32_t i = 0; i < kPoints - 1; ++i) {
    if (f[i] >= adaptionFrequencyMinimum - 1e-10) {
      j = i;
      break;
    }
  }
  std::int32_t l = 0;
  for (std::int32_t i = kPoints - 1; i >= 1; --i) {
    if (f[i] - 1e-10 <= adaptionFrequencyMaximum) {
      l = i;
      break;
    }
  }
  if (fill == kExtendEdges) {
    std::fill(curve, curve + j, curve[j]);
    std::fill(curve + l + 1, curve + kPoints, curve[l]);
  } else {
    std::fill(curve, curve + j, fill);
    std::fill(curve + l, curve + kPoints, fill);
  }
  if (neverAmplify) {
    float top = 0.0f;
    platform::VectorMax(curve, kPoints, &top);
    // Puts the highest point at 0 dB, so the curve holds cuts only: with a top of 3, the values 3
    // and −2 become 0 and −5.
    for (std::int32_t i = 0; i < kPoints; ++i) curve[i] -= top;
  }
  if (l <= j) return;
  float mn = 0.0f;
  float mx = 0.0f;
  platform::VectorMinMax(curve + j, l - j, &mn, &mx);
  // A level range has nothing to shape. Passing this test also means that a is above zero, which
  // the division below needs.
  if (!(mx > mn)) return;
  correctionCurve.Build(correctionEnvelope, false, false);
  const double a = std::max(std::fabs(mn), std::fabs(mx));
  for (std::int32_t k = j; k <= l; ++k) {
    const double v = curve[k];
    // The envelope works on magnitudes relative to the largest, and the sign is put back
    // afterwards. With a = 6 and v = −3 it is read at 0.5; if it gives 0.25 there, the point
    // becomes −1.5.
    const double shaped = a * correctionCurve.GetValue(std::fabs(v) / a);
    curve[k] = static_cast<float>(v >= 0.0 ? shaped : -shaped);
  }
}

void YAutoEqEngine::Initialize(YAutoEqOwner* module, bool enabled) {
  owner = module;
  spaceInMixLimit.Format = "{+0.2} dB";
  YSpectrumAnalyzerSettings& settings = AnalyzerSettings();
  // Other bits of the flags survive; only the listed ones are cleared or set.
  settings.sourceFlags = static_cast<std::uint8_t>((settings.sourceFlags & ~kClearedSourceFlags) | kSetSourceFlags);
  settings.source = 3;
  settings.alpha = 0.4f;
  settings.defaultAlpha = 0.4f;
  if (owner != nullptr) SetProcessingLock(owner->GetProcessingLock());
  // The analyzer defaults and the lock above apply in either case; the target graph, the
  // comparison files and the captures belong to an enabled engine only.
  if (!enabled) return;
  YEnvelope& e = targetAnalysisGraph.envelope;
  e.MinX = kLog10Of20;
  e.MaxX = kLog10Of20000;
  e.MinY = -80.0;
  e.MaxY = 0.0;
  e.SetLine(-20.0, -40.0);
  // X is the log10 of the frequency, so these points stand at 100 Hz and 1 kHz.
  e.AddPoint(2.0, 0.0, 0.0);
  e.AddPoint(3.0, 0.0, 0.0);
  e.SortPoints();
  e.RefreshSnapshot();
  e.BumpChangeStamp();
  comparisons.filter.Add(YString("Ideal analysis files"), YString("SaldreyComparison"));
  if (owner != nullptr) comparisons.folder = owner->GetUserDataPath(YString("Comparisons"));
  // From now on Analysis() adds the capture to an analyzer it makes; one that exists already gets
  // it just below.
  capturesAnalyses = true;
  if (analysis == nullptr) return;
  AddCapture(*analysis);
  // An analyzer set up already configures the capture now; otherwise its first set-up does.
  if (analysis->analyzer.shape.rate >= 1.0) analysis->analyzer.ApplySettings(true);
}

// Toggles the capture: a running one is finished into the slot chosen by intoTarget, otherwise
// that slot is cleared and a new capture begins. The caller picks the slot on both calls, since
// finishing goes by the argument and not by captureForTarget.
void YAutoEqEngine::FinishOrStartCapture(bool intoTarget, bool fromSideChain) {
  // Made before the lock: making takes locks of its own.
  YAutoEqAnalysis& made = Analysis();
  YSpectrumAnalyzer& analyzer = made.analyzer;
  YAnalyzerChannel& capture = made.capture;
  {
    YLocker locker(owner != nullptr ? owner->GetProcessingLock() : nullptr);
    bool& defined = intoTarget ? targetDefined : sourceDefined;
    if (captureRunning.load(std::memory_order_relaxed)) {
      // A capture that averaged no frame (nothing fed, or only silence) measured nothing: the slot
      // stays undefined rather than holding a flat −200 dB curve.
      const auto* average = dynamic_cast<const YSpectrumLongTermAverage*>(capture.GetAccumulator(0, kCaptureKind));
      // The cast gives null when the channel has no accumulator of this kind, and that counts as
      // nothing measured.
      if (average != nullptr && average->GetFrameCount() > 0) {
        analyzer.GetSpectrum(capture, intoTarget ? GetTargetAnalysis() : GetSourceAnalysis(), kCaptureKind, 0.0);
        defined = true;
      }
      captureForTarget = false;
    } else {
      // The old average is dropped first, so the new capture does not mix with the previous
      // signal. Its slot counts as undefined until the capture is finished with at least one
      // frame.
      analyzer.ResetChannel(capture);
      defined = false;
      captureForTarget = intoTarget;
    }
    liveStyle = intoTarget ? 2 : 3;
    made.liveDisplay.style = liveStyle;
    // Flipped whichever branch ran, and only after both have read it. PellaryAutoEqSwitches relies
    // on this toggle when it presets the flag.
    captureRunning.store(!captureRunning.load(std::memory_order_relaxed), std::memory_order_relaxed);
    captureFromSideChain.store(fromSideChain, std::memory_order_relaxed);
  }
  // Outside the lock: an unchanged analyzer set-up allocates nothing, a changed one swaps its
  // layout in under the lock by itself.
  UpdateEqualizerState();
  RefreshPanel();
  // Comes last because it reads the new capture state and may free the analysis once a capture has
  // ended. The references made, analyzer and capture must not be used after it.
  SetSampleRate(owner != nullptr ? owner->GetSampleRate() : sampleRate, true);
}

void YAutoEqEngine::PerformAnalyseSource(bool fromSideChain) { FinishOrStartCapture(true, fromSideChain); }

void YAutoEqEngine::PerformAnalyseTarget() { FinishOrStartCapture(false, false); }

void YAutoEqEngine::OnAnalyzerChanged() { SetSampleRate(owner != nullptr ? owner->GetSampleRate() : sampleRate, false); }

// Turns a measured spectrum into decibels relative to its own peak, in out, leaving measured
// unchanged. The display's processing is applied first, so the fit sees the curve in that form.
// Throws YException when there is no usable level.
void YAutoEqEngine::PrepareAnalysis(const float* measured, float* out) {
  platform::VectorCopy(measured, out, kPoints);
  {
    YSpectrumAnalyzer& analyzer = Analyzer();
    // Guards the analyzer's smoothing data while the display processing runs.
    YLocker bank(&analyzer.smoothing.GetLock());
    analyzer.curveLayers[0].display.Apply(out);
  }
  float top = 0.0f;
  platform::VectorMax(out, kPoints, &top);
  // The negated comparison catches silence and NaN, the second test an infinite peak. Each would
  // spoil the division that follows.
  if (!(top > 1e-10f) || !std::isfinite(top)) throw YException(YString::Literal(InvalidSourceText()));
  platform::VectorMultiplyConstantInPlace(1.0f / top, out, kPoints);
  // The floor of 1e-10 limits the result to −200 dB. The peak becomes 0 dB, and a point at half
  // the peak about −6.02 dB.
  platform::VectorThresholdBelowInPlace(out, kPoints, 1e-10f);
  for (std::int32_t i = 0; i < kPoints; ++i) out[i] = static_cast<float>(kDecibelsPerNeper) * std::log(out[i] + 1e-15f);
}

void YAutoEqEngine::PerformEqualize(const void* ownerWindow, bool separate) {
  // Both slots must hold a finished capture or a loaded analysis; otherwise the call ends without
  // a message.
  if (!targetDefined || !sourceDefined) return;
  try {
    float s[kPoints];
    float t[kPoints];
    PrepareAnalysis(std::as_const(*this).GetSourceAnalysis(), s);
    if (separate) {
      float c[kPoints];
      PrepareAnalysis(std::as_const(*this).GetTargetAnalysis(), c);
      const double limit = spaceInMixLimitValue;
      for (std::int32_t k = 0; k < kPoints; ++k) {
        // Separation lowers the source only where the target is louder than the limit. With a
        // limit of −6 and a target at −2 the ceiling is −4, so a source at −1 gets −4, a cut of 3
        // dB. At or below the limit the ceiling is 0 and the source stays as it is.
        t[k] = static_cast<float>(std::min<double>(s[k], limit - std::max<double>(c[k], limit)));
      }
    } else {
      PrepareAnalysis(std::as_const(*this).GetTargetAnalysis(), t);
    }
    float d[kPoints];
    float largest = 0.0f;
    for (std::int32_t k = 0; k < kPoints; ++k) {
      // The curve is what has to be added to the source to reach the target: positive asks for a
      // boost, negative for a cut.
      d[k] = t[k] - s[k];
      largest = std::max(largest, std::fabs(d[k]));
    }
    // Differences below 0.01 dB at all points count as equal, and the bands are left untouched.
    if (largest >= 0.01f) {
      // No lock is held here; PellaryAutoEqEngine takes the settings lock itself. The curve may be
      // overwritten, and d is not read again.
      Equalize(d);
      YAutoEqRecord record;
      record.engine = this;
      // Listeners run inside this call, after the bands have been written. The record is a local,
      // so its address must not be kept.
      equalizedEvent.ExecuteImmediately(record);
      RefreshPanel();
      SetSampleRate(owner != nullptr ? owner->GetSampleRate() : sampleRate, true);
    } else if (ownerWindow != nullptr) {
      YString text(kNothingToEqualize);
      if (separate) text.Append(YString(kSeparationHint));
      GetDialogService().ShowInformation(YString("Information"), text);
    }
  } catch (const YException& e) {
    // Without an owner window the failure stays silent, so a call from automation opens no box.
    if (ownerWindow != nullptr) ShowErrorMessage(e.GetMessage());
  }
  // The analysis the fit read goes again unless something else reads it.
  ReleaseUnusedAnalysis();
}

void YAutoEqEngine::FeedCapture(float* const* main, std::int32_t mainChannels, float* const* sideChain,
                                std::int32_t sideChannels, std::int32_t samples) {
  // The cheap test comes first, so a block costs no lock while no capture runs.
  if (!captureRunning.load(std::memory_order_relaxed)) return;
  YTryLocker feeding(&analysisLock);
  // A failed try means the analysis is being swapped or used by another feed. The block is
  // dropped, so the caller never waits. The pointer is tested only with the lock held, since the
  // swap could change it.
  if (!feeding.IsHeld() || analysis == nullptr) return;
  YSpectrumAnalyzer& analyzer = analysis->analyzer;
  if (captureFromSideChain.load(std::memory_order_relaxed)) {
    // A missing side-chain feeds nothing; the main signal does not take its place, so the capture
    // may end without a frame.
    if (sideChain != nullptr && sideChannels > 0) {
      analyzer.FeedAnalysisChannel(sideChain, samples, sideChannels, analysis->capture, true);
    }
  } else if (main != nullptr && mainChannels > 0) {
    analyzer.FeedAnalysisChannel(main, samples, mainChannels, analysis->capture, true);
  }
}

bool YAutoEqEngine::FeedAnalyzer(const float* const* input, const float* const* sideChain, const float* const* output,
                                 std::int32_t samples, std::int32_t channels, bool shown) {
  // One try for the question and the feed: an analysis that runs hidden is wanted, so it exists.
  YTryLocker feeding(&analysisLock);
  const bool ready = feeding.IsHeld() && analysis != nullptr;
  const bool wanted = shown || (ready && analysis->analyzer.enableWhenHidden);
  // The result says whether the analyzer is wanted, not whether it was fed: a shown analyzer
  // returns true even when the lock was taken or no analysis exists yet.
  if (wanted && ready) analysis->analyzer.FeedAnalyzerSources(input, sideChain, output, samples, channels);
  return wanted;
}

void YAutoEqEngine::AdvanceAnalyzerIdle(std::int32_t samples) {
  YTryLocker feeding(&analysisLock);
  // Idle time is skipped like a block when the lock is taken.
  if (feeding.IsHeld() && analysis != nullptr) analysis->analyzer.AdvanceIdle(samples);
}

