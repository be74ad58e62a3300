#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/saturation/YSaturator.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "modulation/modulators/YBipolarParameter.h"
#include "plugin/base/YBlockHandoff.h"
#include "plugin/base/YModuleScratch.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YGainParameter.h"
#include "product/pellary/PellaryBandParameters.h"
#include "product/pellary/PellaryPassFilterParameters.h"
#include "product/pellary/PellaryBandMeter.h"
#include "product/pellary/PellaryBandSet.h"
#include "product/pellary/PellaryChannelState.h"
#include "gui/editors/equalizer/YEqAreaLayer.h"

struct YStoreContext;

// The dynamic equalizer module's band set: the band set with the module's global parameters and
// its audio path. A block runs input gain, the pass filters, every band filter in build order,
// and output gain, on the outputs in place; samples that are not finite enter as silence.
//
// Threads: Process runs on the audio thread. Its buffers are sized by Reserve off the audio
// thread; a longer call runs in pieces of the reserved length.
class PellaryPluginBandSet : public PellaryBandSet, public YBandSetLink {
 public:
  using ChannelStates = YOwnedPointerArray<PellaryChannelState>;

  PellaryPluginBandSet();

  // The band set's part of the module's settings, on the module's item (PellaryStore.cpp): the
  // bands under "Graph", the frequency areas under "Areas", the auto-listen switch and the pass
  // filters. A load starts from the reset bands with every band off, so a tree never merges into
  // the state before it; it marks the filters changed. Under the band lock.
  void Store(const YStoreContext& context);
  // Makes the list hold exactly BandCount bands. With force, or when the count had to change,
  // every band gets its default, spread evenly over the frequency range with only the middle one
  // on and the outer two shelves; then the processing values follow the bands.
  void ResetBands(bool force);

  // The format, then the default channel states for it, reset.
  void SetFormat(std::int32_t channels, double sampleRate) override;
  // The global values the design reads, the design, then the default channel states follow the
  // filters and the generation moves on. False when the design waits for the lock.
  bool UpdateFilters() override { return Update(false); }
  // The same at the start of a block (audio thread): a layout that needs more storage than is
  // reserved is not designed yet, the filters stay, and nothing is allocated.
  bool UpdateInBlock() { return Update(true); }
  // The storage step's part (the interface timer, PrepareStorage), the update step's and the
  // set-up's; never on the audio thread. When the bands may need more storage than is reserved, or
  // a block found a window short, the storage for them (filters, default states, the windows of
  // the bands' design) is made under the band lock alone, blocks going on with the filters they
  // have; then the exchanger runs the exchange where no block sees it (at a block's start, or
  // under the blocks' lock while none runs): holding the band lock, the storage is only
  // exchanged and the bands designed as a block designs them; the old storage is freed after it.
  // A second round makes the windows of that design. True when it reserved; false too when the
  // exchanger deferred it, which a later step makes again.
  bool ReserveStorage(YBlockExchanger& exchanger);
  // Buffers for calls of up to maxSamples samples on up to channels channels: the set's own, or,
  // with sharing, the work rows in scratch the modules of sharing's instance share.
  void Reserve(std::int32_t maxSamples, std::int32_t channels, YAudioPluginBase* sharing = nullptr);
  // Rows shared with sharing's modules (Reserve with sharing) move to the block that sharing's
  // slot holds now, which covers them. Only while none of those modules runs.
  void FollowSharedRows(YAudioPluginBase& sharing);
  // Rows of the set's own for callers' contexts (Process with states), of the reserved size from
  // now on. Off the audio thread.
  void KeepContextRows();
  // The rows the blocks run on (null before the first Reserve).
  const YModuleScratch* GetWorkRows() const { return work.get(); }
  // One call of n samples on channels channels: inputs (null for silence) into outputs. The side
  // chain is null without a side-chain bus; states null runs the default channel states.
  void Process(const float* const* inputs, const float* const* sideChain, float* const* outputs, std::int32_t n,
               std::int32_t channels, ChannelStates* states);
  // A state list with one state per channel, at rest, for the current filters.
  void SetupStates(ChannelStates& states, std::int32_t channels);
  // The list brought to the channels and the current filters, keeping what still fits, without
  // allocating for the filters (audio thread): false when some memory had no room yet.
  bool RefreshStates(ChannelStates& states, std::int32_t channels);

  // The module's parameters of the band set (PellaryParameters.cpp): the module, the band count
  // and the band parameters; the module makes the global ones from their rows, then the pass filters.
  void Setup(YAudioPluginBase& module, std::int32_t bandCount);
  // Each replaces the filter's frequency and slope parameters made before; suffix follows their
  // short names.
  void CreateHighPassParameters(const YString& suffix);
  void CreateLowPassParameters(const YString& suffix);
  // Change handlers: the next block designs the filters again; the pass-filter handles' moves
  // reach their frequency parameters' listeners and the host.
  void MarkBandsChanged(YParameterRecord&) { Changed.store(true); }
  void NotifyHighPassParameter(PellaryPassFilterHandle::Record&);
  void NotifyLowPassParameter(PellaryPassFilterHandle::Record&);

  // YBandSetLink: the changed flag, and the change event posted unless one is pending. A block,
  // or a thread of blocks that finds the global lock taken, leaves it to PostWaitingChange.
  void OnBandParameterChanged(YParameterBase& parameter) override;
  // The storage step: the change event that waits, posted.
  void PostWaitingChange();
  void TakeOverBandValues() override;

  // The parameters count as present once they have a name (the module's host parameters name them).
  static bool IsPresent(const YParameter& parameter) { return !parameter.Name.IsEmpty(); }

  double inputGainValue = 0.0;
  YGainParameter inputGain{inputGainValue, -24.0, 24.0};
  double outputGainValue = 0.0;
  YGainParameter outputGain{outputGainValue, -24.0, 24.0};
  double dryWetValue = 1.0;
  YPercentParameter dryWet{dryWetValue};
  double softSaturationValue = 0.0;
  YPercentParameter softSaturation{softSaturationValue};
  double analogValue = 0.0;
  YPercentParameter analog{analogValue};
  double nonlinearGainValue = 0.0;
  YPercentParameter nonlinearGain{nonlinearGainValue};
  double shiftValue = 0.0;
  YBipolarParameter shift{shiftValue, -12.0, 12.0};
  // Null until the module creates its parameters; then the processing reads their applied values.
  std::unique_ptr<PellaryHighPassParameter> highPass;
  std::unique_ptr<YEnumParameter> highPassType;
  std::unique_ptr<PellaryLowPassParameter> lowPass;
  std::unique_ptr<YEnumParameter> lowPassType;
  double highPassValue = MinX;
  double highPassApplied = MinX;
  std::int32_t highPassTypeValue = 2;
  double lowPassValue = MaxX;
  double lowPassApplied = MaxX;
  std::int32_t lowPassTypeValue = 2;
  PellaryPassFilterHandle highPassHandle;
  PellaryPassFilterHandle lowPassHandle;
  PellaryBandParameters bandParameters;
  // Not owned; set by Setup.
  YAudioPluginBase* module = nullptr;

  // The band meters the editor attaches (null while none) and the processing channels they show,
  // MeterChannelCount of them from MeterFirstChannel on (only channels 0 and 1 are metered).
  std::atomic<PellaryBandMeter*> LevelMeter{nullptr};
  std::atomic<PellaryBandMeter*> GainMeter{nullptr};
  std::int32_t MeterChannelCount = 2;
  std::int32_t MeterFirstChannel = 0;
  // The first filter of the metered band (band mark MeteredMark), -1 for none; set by a design.
  std::int32_t MeteredFilter = -1;
  static constexpr std::int32_t MeteredMark = 1;

  // Band filters run only while it is set (the auto-EQ clears it while it measures).
  bool bandsActive = true;
  float dryWetExponent = 1.0f;
  double analogAmount = 0.0;
  // Raised by every design; contexts compare it with the one they saw.
  std::int32_t generation = 0;
  ChannelStates defaultStates;
  // The soft saturation for the default states and for processing with a context; the amount it
  // applied last stays in the parameter's ramp start.
  YSaturator saturator;
  YSaturator contextSaturator;
  // The editor's frequency areas, stored under "Areas".
  YEqAreaLayer areas;
  // The editor shows the bands' shape graph.
  bool shapeGraphEnabled = true;

 private:
  bool Update(bool inBlock);
  void PostOrLeaveChange();
  // The soft saturation stage on the outputs in place: skipped at 0, ramped while it moves.
  void ApplySaturation(float* const* outputs, std::int32_t n, std::int32_t channels, ChannelStates& states,
                       bool context);
  // The band filters over at most reservedSamples samples.
  void ProcessBands(float* const* outputs, const float* const* kept, const float* const* sideChain, std::int32_t n,
                    std::int32_t channels, ChannelStates& states);
  void ProcessDynamicFilter(std::int32_t f, float* const* outputs, const float* const* kept,
                            const float* const* sideChain, std::int32_t n, std::int32_t channels,
                            ChannelStates& states);
  // The detector power s of filter f on a channel becomes its dynamic gain in dB, in place;
  // returns the gain it reports (the curve's extreme towards the depth).
  float ComputeDynamicGain(PellaryChannelState::DetectorState& state, float* s, std::int32_t n, std::int32_t f,
                           float& level);
  // A metered channel's level and the lowest and highest gain of the curve.
  void FeedMeters(std::int32_t channel, float level, const float* gain, std::int32_t n);
  void ClearMeters(std::int32_t n);
  // The side chain's sections of the filter over x into the scratch, or x itself without them.
  const float* FilterSideChain(YEqBandFilter& filter, PellaryChannelState& state, const float* x, std::int32_t n);
  void ApplyGain(YGainParameter& gain, float* const* outputs, std::int32_t n, std::int32_t channels, double exponent);
  // The detector buffers and kept inputs in those rows.
  void UseRows(YModuleScratch& rows);

  // A change event that was not posted (PostOrLeaveChange).
  std::atomic<bool> changeWaiting{false};
  std::int32_t reservedSamples = 0;
  std::int32_t reservedChannels = 0;
  // Reserved once for every piece, each row written before it is read in a call but silence's,
  // which nothing writes: the gain curve, a spare piece, the side-chain scratch, the transient
  // signal, silence, then per channel a detector buffer and a kept input; and in double rows a
  // gain section's coefficients and the gain factors at every sample of a piece.
  std::shared_ptr<YModuleScratch> work;
  bool workShared = false;
  std::shared_ptr<YModuleScratch> contextWork;
  YModuleScratch::Size reservedRows;
  // The rows of the call that runs, which the per-channel pointers below point into.
  YModuleScratch* rowsInUse = nullptr;
  YArray<float*, 0> detectorBuffers;
  YArray<float*, 0> keptInputs;
  YArray<float*, 0> pieceOutputs;
  YArray<const float*, 0> pieceSideChain;
  YArray<YFilterSectionState*, 0> runStates;
  YArray<std::int32_t, 0> runStateCounts;
  YArray<float*, 0> runChannels;
};
