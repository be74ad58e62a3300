#include "product/saldrey/SaldreyPlugin.h"

#include <algorithm>
#include <new>

#include "analyzer/spectrum/StoreComparisonSpectrum.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YPluginModule.h"
#include "storage/files/YFile.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The channels a block feeds the analyzer with at most; more stay unanalysed.
constexpr std::int32_t kMaximumFedChannels = 32;

// A legacy analysis: its flag on the module's item, the curve in the child of the same name
// without "Defined". analysis() gives the storage, made only when there is a curve to read.
template <class Analysis>
void LoadLegacyAnalysis(const YStoreContext& context, const YString& flagKey, const YString& childKey,
                        Analysis&& analysis, bool& defined) {
  YXMLItem& item = *context.item;
  if (!item.HasAttribute(flagKey) || item.GetAttribute().AsInt32() == 0) return;
  defined = true;
  if (YXMLItem* child = item.FindSubItem(childKey)) {
    YStoreContext nested = context.WithItem(child);
    StoreComparisonSpectrum(analysis(), nested);
  }
}

}  // namespace

SaldreyPlugin::SaldreyPlugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
  SetPluginName(YString("Saldrey"), YString("EQ"));
  inputBusCount = kSideChainChannels;
  totalInputBusCount = kSideChainChannels;
}

SaldreyPlugin::~SaldreyPlugin() = default;

YAudioPlugin* CreateSaldreyPlugin(const YPluginCreationInfo& info) {
  auto* plugin = new SaldreyPlugin(info);
  plugin->GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  return plugin;
}

void SaldreyPlugin::InitializePlugin() {
  CreateParameters();
  YAudioPlugin::InitializePlugin();
}

YString SaldreyPlugin::GetUserDataPath(const YString& subPath) const {
  // Without the library's module (a bare instance) there is no user folder to name.
  if (module == nullptr) return YString();
  return YFile::CombinePath(module->GetDataPath_User(module->GetFolderName()), subPath);
}

void SaldreyPlugin::OnSetup() {
  YAudioPlugin::OnSetup();
  equalizer.SetRateAndChannels(std::max(processChannelCount, 0), sampleRate);
  equalizer.bands.SetMaximumBlockLength(std::max(maximumBlockLength, 0));
  // The first block designs the bands for the new rate.
  equalizer.Update();
  autoEq.SetProcessingLock(processingLock.get());
  // A closed editor reads no spectra: the update step makes them once it shows them.
  YSpectrumAnalyzerSettings& analyzer = autoEq.AnalyzerSettings();
  analyzer.visible = IsEditorOpen() || analyzer.enableWhenHidden;
  autoEq.SetSampleRate(sampleRate, true);
}

void SaldreyPlugin::OnSetupApplied() { analyzerUpdatePending.store(true, std::memory_order_release); }

std::int32_t SaldreyPlugin::GetTailLength() { return kTailPerSection * (equalizer.GetActiveSections() + 1); }

std::int32_t SaldreyPlugin::UpdateOversamplingFactor() {
  return Guarded("UpdateOversamplingFactor", 0, [&] { return YAudioPlugin::UpdateOversamplingFactor(); });
}

void SaldreyPlugin::FeedAnalysis(float** inputs, float** outputs, std::int32_t samples, bool shown) {
  const std::int32_t channels = std::min(std::max(processChannelCount, 0), kMaximumFedChannels);
  if (channels == 0) return;
  // The side-chain has its own channel count; a wider main bus repeats its last channel rather
  // than reading past it.
  float* const* sideChain = inputBusCount >= 2 && inputs[channelStride] != nullptr ? inputs + channelStride : nullptr;
  std::int32_t sideChannels = 0;
  if (sideChain != nullptr) {
    sideChannels = std::min(kSideChainChannels, std::max(channelStride, 1));
    while (sideChannels > 0 && sideChain[sideChannels - 1] == nullptr) --sideChannels;
  }
  const float* main[kMaximumFedChannels];
  const float* side[kMaximumFedChannels];
  for (std::int32_t c = 0; c < channels; ++c) {
    main[c] = inputs[c];
    side[c] = sideChannels > 0 ? sideChain[std::min(c, sideChannels - 1)] : nullptr;
  }
  if (autoEq.FeedAnalyzer(main, sideChannels > 0 ? side : nullptr, outputs, samples, channels, shown)) {
    autoEq.FeedCapture(inputs, channels, sideChannels > 0 ? sideChain : nullptr, sideChannels, samples);
  }
}

void SaldreyPlugin::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  if (outputs == nullptr || samples <= 0) return;
  if (inputs == nullptr) {
    ClearChannels(outputs, samples);
    return;
  }
  if (equalizer.NeedsUpdate()) equalizer.Update();
  equalizer.Process(inputs, outputs, processChannelCount, samples);
  FeedAnalysis(inputs, outputs, samples, editorRoot && IsEditorOpen());
}

void SaldreyPlugin::ProcessUpdate() {
  Guarded("SaldreyPlugin::ProcessUpdate", [&] {
    YAudioPlugin::ProcessUpdate();
    const bool averaging = averagingChanged.exchange(false, std::memory_order_acq_rel);
    const bool pending = analyzerUpdatePending.exchange(false, std::memory_order_acq_rel);
    if (averaging || pending) autoEq.SetSampleRate(sampleRate, averaging);
    autoEq.SetAnalyzerShown(true);
    autoEq.RefreshPanel();
    // The band post that host automation on the audio thread only wanted.
    equalizer.model.View.Idle();
    equalizer.ShowDesignInView();
    // No view of the curve is drawn in this build; the mark is only taken.
    equalizer.curveChanged.store(false, std::memory_order_relaxed);
  });
}

void SaldreyPlugin::LoadLegacyAnalyses(const YStoreContext& context) {
  // Older settings named the two analyses the other way round.
  LoadLegacyAnalysis(
      context, "TargetAnalysisDefined", "TargetAnalysis", [&] { return autoEq.GetSourceAnalysis(); },
      autoEq.sourceDefined);
  LoadLegacyAnalysis(
      context, "SourceAnalysisDefined", "SourceAnalysis", [&] { return autoEq.GetTargetAnalysis(); },
      autoEq.targetDefined);
}

void SaldreyPlugin::Store(const YStoreContext& context) {
  YAudioPlugin::Store(context);
  equalizer.bands.Store(context);
  areas.Store(context.WithItem(context.item->GetOrAddSubItem("Areas")));
  YXMLItem& item = *context.item;
  autoEq.StoreAnalyzer(context.WithItem(item.GetOrAddSubItem("Analyzer13")));
  autoEq.StoreSettings(context.WithItem(item.GetOrAddSubItem("Saldrey")));
  StoreBool(context, "CollapsedBandsPanel", collapsedBandsPanel, true);
  StoreBool(context, "CollapsedSaldreyPanel", collapsedSaldreyPanel, false);
  StoreBool(context, "BandsShapeGraphEnabled", equalizer.model.ShapeGraphEnabled, true);
  if (context.IsSaving()) return;
  LoadLegacyAnalyses(context);
  // The loaded bands are designed with the next block.
  equalizer.model.RefreshProcessingValues();
  equalizer.MarkForUpdate();
}

std::size_t SaldreyPlugin::CreateContext(void* memory) {
  if (memory != nullptr) new (memory) ProcessingContext();
  return sizeof(ProcessingContext);
}

bool SaldreyPlugin::PrepareContext(void*, ProcessingContext& context) {
  context.generationSeen = -1;
  context.states.ResizeAndReset(equalizer.bands, std::max(processChannelCount, 0));
  return true;
}

void SaldreyPlugin::RefreshBeforeContexts(void*) {
  if (TakeSetupPending()) OnSetupApplied();
  if (equalizer.NeedsUpdate()) equalizer.Update();
}

void SaldreyPlugin::ProcessContext(void*, ProcessingContext& context, float** inputs, float** outputs,
                                   std::int32_t samples) {
  if (outputs == nullptr || samples <= 0 || inputs == nullptr) return;
  if (context.generationSeen != equalizer.designGeneration) {
    context.generationSeen = equalizer.designGeneration;
    context.states.Resize(equalizer.bands, std::max(processChannelCount, 0));
  }
  // This road feeds no analyzer: it would need the equalizer's view on an open editor, which
  // this build does not draw.
  equalizer.Process(inputs, outputs, processChannelCount, samples, context.states, equalizer.contextSaturator);
}

std::int32_t SaldreyPlugin::GetProcessingContextSize(void* storage, std::int32_t capacity) {
  return OfferPerInstanceContext<ProcessingContext>(storage, capacity);
}

bool SaldreyPlugin::AttachProcessingContext(void* caller, void* context) {
  return context != nullptr && PrepareContext(caller, PerInstanceContextAt<ProcessingContext>(context));
}

std::uint8_t SaldreyPlugin::PrepareProcessingContext(void* context) {
  RefreshBeforeContexts(context);
  return setupFlags;
}

std::int32_t SaldreyPlugin::ProcessWithContext(void* context, float** outputs, std::int32_t samples) {
  if (context == nullptr) return ContextRefused;
  ProcessContext(nullptr, PerInstanceContextAt<ProcessingContext>(context), outputs, outputs, samples);
  return ContextProcessed;
}
