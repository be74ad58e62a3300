#include "product/pellary/PellaryPlugin.h"

#include <algorithm>
#include <memory>
#include <new>

#include "foundation/system/Guard.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "storage/files/YFile.h"

const double PellaryPlugin::CentreFrequency = 632.4555320336765;

PellaryPlugin::PellaryPlugin(const YPluginCreationInfo& info, Variant variant) : YAudioPlugin(info) {
  SetPluginName(YString("Pellary"), YString("EQ"));
  inputBusCount = 2;
  totalInputBusCount = 2;
  features.multiParameterCountOverride = 64;
  bandSet.Lock = &bandLock;
  if (variant == Variant::Orvinth) ConstructOrvinth();
  if (variant == Variant::Quenfold) ConstructQuenfold();
}

PellaryPlugin::~PellaryPlugin() = default;

void PellaryPlugin::ConstructOrvinth() {
  SetPluginName(YString("Orvinth"), YString("EQ"));
  autoEqualization = 1;
  hostParameterBandCount = 7;
  features.lfoCount = 4;
  nameTexts[Family] = YString("Pellary");
  features.multiParameterCountOverride = 64;
}

void PellaryPlugin::ConstructQuenfold() {
  SetPluginName(YString("Quenfold"), YString("EQ"));
  autoEqualization = 1;
  inputBusCount = 1;
  totalInputBusCount = 1;
  hostParameterBandCount = 10;
  features.lfoCount = 0;
  features.multiParameterCount = 40;
  features.multiParameterCountOverride = 40;
  // No multiparameter limit.
  features.multiParameterLimit = 2147483647;
}

std::int32_t PellaryPlugin::GetTailLength() { return TailPerSection * (1 + bandSet.LongSectionCount); }

void PellaryPlugin::OnSetup() {
  YAudioPlugin::OnSetup();
  bandSet.Reserve(GetPreparedLength() * std::max(features.oversamplingFactor, 1), processChannelCount, this);
  bandSet.SetFormat(processChannelCount, sampleRate);
  // A closed editor reads no spectra: the update step makes them once it shows them.
  YSpectrumAnalyzerSettings& analyzer = autoEq.AnalyzerSettings();
  analyzer.visible = IsEditorOpen() || analyzer.enableWhenHidden;
  autoEq.SetSampleRate(sampleRate, true);
}

void PellaryPlugin::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  if (bandSet.Changed.exchange(false)) bandSet.UpdateInBlock();
  float* const* sideChain = inputs != nullptr && inputBusCount >= 2 ? inputs + channelStride : nullptr;
  bandSet.Process(inputs, sideChain, outputs, samples, processChannelCount, nullptr);
  FeedAnalyzer(inputs, sideChain, outputs, samples, IsEditorOpen());
}

void PellaryPlugin::FeedAnalyzer(float* const* inputs, float* const* sideChain, float* const* outputs,
                                 std::int32_t samples, bool shown) {
  if (inputs == nullptr || samples <= 0) return;
  const std::int32_t channels = processChannelCount;
  autoEq.FeedAnalyzer(inputs, sideChain, outputs, samples, channels, shown);
  // A running measurement gets every block, shown or not.
  autoEq.FeedCapture(inputs, channels, sideChain, sideChain != nullptr ? channels : 0, samples);
}

void PellaryPlugin::AdvanceAnalyzerIdle(std::int32_t samples) { autoEq.AdvanceAnalyzerIdle(samples); }

YString PellaryPlugin::GetUserDataPath(const YString& subPath) const {
  // Without the library's module (a bare instance) there is no user folder to name.
  if (module == nullptr) return YString();
  return YFile::CombinePath(module->GetDataPath_User(module->GetFolderName()), subPath);
}

void PellaryPlugin::OnBandsWritten() { bandSet.Changed.store(true); }

void PellaryPlugin::SetFilteringEnabled(bool on) { RelaxedStore(bandSet.bandsActive, on); }

void PellaryPlugin::PrepareStorage() {
  YAudioPlugin::PrepareStorage();
  bandSet.PostWaitingChange();
  bandSet.ReserveStorage(GetBlockExchanger());
}

void PellaryPlugin::ProcessUpdate() {
  Guarded("PellaryPlugin::ProcessUpdate", [&] {
    YAudioPlugin::ProcessUpdate();
    bandSet.ReserveStorage(GetBlockExchanger());
    autoEq.SetAnalyzerShown(true);
    // A collapsed band view of the module hides its graph: the tick reads no spectra for it. The
    // analysis keeps running on the blocks, so the graph shown again reads a current spectrum.
    const bool graphShown = IsEditorOpen() && !(bandsPanelCollapsed && bandSet.HasEditorDisplays());
    // A running measurement moves at every tick, live spectra when they change: a shown graph
    // of the analyzer repaints then. The dynamic bands' gains repaint the module's editor
    // themselves.
    if (graphShown) {
      YAnalyzerView::UpdateGraphs(autoEq.Analyzer(), autoEq.IsCapturing());
    } else if (YAutoEqAnalysis* analysis = autoEq.FindAnalysis()) {
      // What the last read left is stale by the time the graph shows again.
      analysis->analyzer.layersReadAtTick = false;
    }
    bandSet.RefreshDisplays();
  });
}

std::int32_t PellaryPlugin::GetContextSize(void* storage) {
  if (storage != nullptr) new (storage) ProcessingContext();
  return static_cast<std::int32_t>(sizeof(ProcessingContext));
}

std::int32_t PellaryPlugin::GetProcessingContextSize(void* storage, std::int32_t capacity) {
  return OfferPerInstanceContext<ProcessingContext>(storage, capacity);
}

bool PellaryPlugin::AttachProcessingContext(void*, void* context) {
  if (context == nullptr) return false;
  auto& own = PerInstanceContextAt<ProcessingContext>(context);
  own.generationSeen = -1;
  bandSet.SetupStates(own.states, processChannelCount);
  bandSet.KeepContextRows();
  return true;
}

std::uint8_t PellaryPlugin::PrepareProcessingContext(void* context) {
  const std::uint8_t flags = YAudioPlugin::PrepareProcessingContext(context);
  if (bandSet.Changed.exchange(false)) bandSet.UpdateInBlock();
  return flags;
}

std::int32_t PellaryPlugin::ProcessWithContext(void* context, float** outputs, std::int32_t samples) {
  if (context == nullptr || outputs == nullptr) return ContextRefused;
  auto& own = PerInstanceContextAt<ProcessingContext>(context);
  if (own.generationSeen != bandSet.generation) {
    // Memories without room yet leave their filters out of this context until it has it.
    if (bandSet.RefreshStates(own.states, processChannelCount)) own.generationSeen = bandSet.generation;
  }
  bandSet.Process(outputs, nullptr, outputs, samples, processChannelCount, &own.states);
  // The context's input is gone once processed in place: the output stands for it. Only a shown
  // view of this module reads its analyzer.
  if (IsEditorOpen() && bandSet.HasEditorDisplays()) FeedAnalyzer(outputs, nullptr, outputs, samples, true);
  return ContextProcessed;
}

YAudioPlugin* CreatePellaryEx(const YPluginCreationInfo& info) {
  return new PellaryPlugin(info, PellaryPlugin::Variant::Orvinth);
}

YAudioPlugin* CreatePellarix(const YPluginCreationInfo& info) {
  auto plugin = std::make_unique<PellaryPlugin>(info, PellaryPlugin::Variant::Orvinth);
  plugin->GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  return plugin.release();
}

YAudioPlugin* CreateQuenfold(const YPluginCreationInfo& info) {
  auto plugin = std::make_unique<PellaryPlugin>(info, PellaryPlugin::Variant::Quenfold);
  plugin->leadingMultiParameters = true;
  return plugin.release();
}
