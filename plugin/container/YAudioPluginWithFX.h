#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/YOwnedPointerArray.h"
#include "plugin/base/YAudioPlugin.h"

// The plug-in level that contains other plug-ins: it owns a list of processors, each wrapping one
// contained plug-in (YAudioPluginWithFXProcessor.h), and passes its per-plug-in operations on to them, so set-up,
// updates, parameter lists, sleep and latency questions reach every contained module. Processors
// are walked in index order; a contained plug-in's own step comes first for the loaded settings,
// the pending editor size, the play state and the parameter refresh, the host's first otherwise.
class YAudioPluginWithFX : public YAudioPlugin {
 public:
  class Processor;
  enum ProcessorFlagBits : std::uint8_t {
    // Contained plug-ins' parameters join the host's table hidden from the host.
    HidesContainedParameters = 1 << 0,
    // Contained plug-ins' latency changes reach the host.
    AttachesContainedEvents = 1 << 1,
    // Processors show their meters to the host.
    ShowsMeters = 1 << 2,
  };

  using YAudioPlugin::YAudioPlugin;
  ~YAudioPluginWithFX() override;

  std::int32_t GetEntryCount() const { return processors.GetCount(); }
  Processor* GetEntry(std::int32_t index) const {
    return index >= 0 && index < processors.GetCount() ? processors[index] : nullptr;
  }
  // The contained plug-in of processor index, or null.
  YAudioPlugin* GetContainedPlugin(std::int32_t index) const;
  // Deletes every processor with its plug-in.
  void DeleteProcessors();

  // At the end of the set-up; nothing at this level.
  virtual void OnSetupFinished() {}

  void ShutdownPlugin() override;
  // Each contained plug-in finishes its load after the host's own set-up has set it up.
  void FinishSettingsLoad() override;
  void ApplyPendingEditorSize() override;
  // The plug-in's set-up, then each processor numbered and set up from the host, then
  // OnSetupFinished.
  void Setup_Locked() override;
  // Guarded: nothing raised leaves the timer.
  void ProcessUpdate() override;
  void ResetPlayState() override;
  void CreateParameterGroups() override;
  bool RebuildParameterTable() override;
  bool IsFeatureParameter(const YParameter* parameter) const override;
  // This plug-in, then what each contained plug-in collects (itself and its own contained ones).
  void CollectPlugins(YArray<YAudioPlugin*, 0>& plugins) override;
  void OnLatencyChanged() override;
  void ResetSleepState() override;
  // Never longer than the shortest of the contained plug-ins, never below 1.
  void UpdateProcessingUnit() override;
  std::int32_t GetSleepTail() const override;
  bool MaySleep() const override;
  bool FollowsMusicalTime() const override;
  void ProcessContainedSleptBlocks(std::int32_t n, const YTransportRecord& transport) override;
  void SettleContained() override;
  void RefreshParameters() override;
  // The reporting plug-in's processor meters, on the audio thread: the smallest gain of its gain
  // buffers (1 without buffers) to the gain-reduction meter, the largest magnitude of its signals
  // (0 without) to the level-detector meter. Nothing without processors.
  void ReportGainSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                         std::int32_t channels) override;
  void ReportLevelSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                          std::int32_t channels) override;

  // What the two reports feed: the smallest sample of the gain buffers, 1 when there is no array
  // (a missing first buffer leaves 1 for the others to lower); the largest magnitude of the
  // signals, 0 when there are none. No samples: 1 and 0.
  static float SmallestGain(const float* const* buffers, std::int32_t samples, std::int32_t channels);
  static float LargestMagnitude(const float* const* buffers, std::int32_t samples, std::int32_t channels);
  // On the audio thread, before the steps of a block: which processors' meters something reads.
  // All while the meters are read (AreMetersRead); otherwise those a meter multiparameter links
  // to, since it may start reading them in any block; all when a list is busy.
  void FindMeterReaders();

  YOwnedPointerArray<Processor> processors;
  std::uint8_t processorFlags = 0;

 private:
  // Runs step on each contained plug-in, in processor order.
  template <typename Step>
  void ForEachContained(Step step) {
    for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
      if (YAudioPlugin* contained = GetContainedPlugin(i)) step(*contained);
    }
  }
  // The processor of a reporting contained plug-in, by the index its set-up gave it.
  Processor* EntryOf(const YAudioPlugin* source) const;
};
