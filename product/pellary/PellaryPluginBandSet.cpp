#include "product/pellary/PellaryPluginBandSet.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"

namespace {

constexpr double Ln2Over12 = 0.057762265046662105;
// A detector power this far above full scale (+60 dB) holds every gain at its depth anyway; a
// larger one, left in the detector's running sums, would cancel out of them only to its rounding
// and leave the level off by that for good.
constexpr float MaximumPower = 1e6f;
// The work rows ahead of the per-channel ones (row 1 is a spare piece).
constexpr std::int32_t GainRow = 0;
constexpr std::int32_t SideChainRow = 2;
constexpr std::int32_t TransientRow = 3;
constexpr std::int32_t SilenceRow = 4;
constexpr std::int32_t SharedBuffers = 5;
// A gain section's coefficient rows and its gain factors.
constexpr std::int32_t DoubleRows = 7;

float LinkCell(const YEqBandFilter& filter, std::int32_t row, std::int32_t column) {
  // A grid smaller than the channels (one loaded before the channels grew) links the rest fully.
  if (row >= filter.LinkGrid.GetCount() || column >= filter.LinkGrid[row].GetCount()) return 1.0f;
  const float cell = filter.LinkGrid[row][column];
  return cell * cell;
}

// The detector's levels scaled to gains in place, none past the depth, a level that is not finite
// giving 0; returns the deepest gain (the highest for a rising one), 0 when none passes 0. The
// gains hold no NaN, so eight lanes of comparisons find the same one, zero's sign included, as
// one scan in sample order: every lane starts at +0, which a -0 never replaces.
template <bool Falling>
float ScaleToDepth(float* s, std::int32_t n, float scaled, float depth) {
  const auto further = [](float x, float than) { return Falling ? x < than : than < x; };
  for (std::int32_t j = 0; j < n; ++j) {
    const float v = s[j] * scaled;
    const float bounded = further(v, depth) ? depth : v;
    s[j] = std::fabs(s[j]) <= std::numeric_limits<float>::max() ? bounded : 0.0f;
  }
  // The lanes in two vectors of four, as the compiler leaves a loop over them one lane at a time:
  // minps(x, lane) is x < lane ? x : lane, maxps(x, lane) lane < x ? x : lane.
  constexpr std::int32_t kLanes = 8;
  const auto step = [](__m128 x, __m128 lane) { return Falling ? _mm_min_ps(x, lane) : _mm_max_ps(x, lane); };
  __m128 low = _mm_setzero_ps();
  __m128 high = _mm_setzero_ps();
  std::int32_t j = 0;
  for (; j + kLanes <= n; j += kLanes) {
    low = step(_mm_loadu_ps(s + j), low);
    high = step(_mm_loadu_ps(s + j + 4), high);
  }
  alignas(16) float lanes[kLanes];
  _mm_store_ps(lanes, low);
  _mm_store_ps(lanes + 4, high);
  float reported = 0.0f;
  for (; j < n; ++j) reported = further(s[j], reported) ? s[j] : reported;
  for (const float lane : lanes) reported = further(lane, reported) ? lane : reported;
  return reported;
}

}  // namespace

PellaryPluginBandSet::PellaryPluginBandSet() {
  // Both once here: blocks only read them, so contexts on several threads can share the second.
  for (YSaturator* stage : {&saturator, &contextSaturator}) {
    stage->Setup(0, 0.0, true, false);
    stage->evenFactor = 0.5f;
  }
}

void PellaryPluginBandSet::SetFormat(std::int32_t channels, double sampleRate) {
  PellaryBandSet::SetFormat(channels, sampleRate);
  SetupStates(defaultStates, channels);
}

bool PellaryPluginBandSet::ReserveStorage(YBlockExchanger& exchanger) {
  if (!(SampleRate >= 1.0)) return false;
  bool reserved = false;
  // A second round makes the windows of the design the first one let the bands have.
  for (std::int32_t round = 0; round < 2; ++round) {
    PellaryLayoutNeeds needs;
    PellaryBandFilterSet room;
    ChannelStates roomStates;
    {
      // Blocks go on meanwhile with the filters they have: a design needs this lock, and a block
      // only tries it.
      YLocker bands(Lock);
      needs = MeasureNeeds();
      // A block that found a window short says so: windows are not in the measure.
      if (Reserved.Covers(needs) && !StorageShort.load()) break;
      needs.Raise(Reserved);
      Processors.PrepareRoom(needs, !Reserved.CoversFilters(needs), room);
      for (const PellaryChannelState* state : defaultStates) {
        auto roomy = std::make_unique<PellaryChannelState>();
        PrepareContextRoom(*state, needs, *roomy);
        roomStates.Append(roomy.release());
      }
    }
    // Only exchanges where no block runs (at a block's start, or under the blocks' lock): what
    // the room got back is freed after it, here.
    auto exchange = [&](bool inBlock) {
      std::optional<TriedBandLock> tried;
      std::optional<YLocker> waited;
      if (inBlock) {
        tried.emplace(*this);
        if (!*tried) return false;
      } else {
        waited.emplace(Lock);
      }
      Processors.TakeRoom(room);
      for (std::int32_t i = 0; i < defaultStates.GetCount() && i < roomStates.GetCount(); ++i) {
        TakeContextRoom(*defaultStates[i], *roomStates[i]);
      }
      const PellaryLayoutNeeds before = Reserved;
      Reserved.Raise(needs);
      StorageShort.store(false);
      // The bands as they are now, which no block has designed yet, as a block designs them. Bands
      // that grew since the measure keep the filters they had, back in their own records, for
      // the next round.
      if (!Update(true)) {
        if (!before.CoversFilters(needs) && Processors.SwapFilters(room)) Reserved = before;
        StorageShort.store(true);
      }
      // The next block designs again, as after any change.
      Changed.store(true);
      return true;
    };
    YBlockExchangeOf<decltype(exchange)> run(exchange);
    // Left for a later step, the room made here is freed unused.
    if (!exchanger.ExchangeOrDefer(run)) return reserved;
    reserved = true;
  }
  return reserved;
}

namespace {

void SizeStates(PellaryPluginBandSet::ChannelStates& states, std::int32_t channels) {
  channels = std::max(channels, 0);
  states.SetCount(std::min(states.GetCount(), channels), false);
  while (states.GetCount() < channels) {
    auto state = std::make_unique<PellaryChannelState>();
    state->Channel = states.GetCount();
    states.Append(state.get());
    state.release();
  }
}

}  // namespace

void PellaryPluginBandSet::SetupStates(ChannelStates& states, std::int32_t channels) {
  SizeStates(states, channels);
  for (PellaryChannelState* state : states) {
    ResetContext(*state);
    ReserveContext(*state, Reserved);
  }
}

bool PellaryPluginBandSet::RefreshStates(ChannelStates& states, std::int32_t channels) {
  SizeStates(states, channels);
  bool complete = true;
  for (PellaryChannelState* state : states) complete = PrepareMemories(*state, false) && complete;
  return complete;
}

bool PellaryPluginBandSet::Update(bool inBlock) {
  dryWetExponent = IsPresent(dryWet) ? static_cast<float>(dryWet.GetApplied()) : 1.0f;
  Amount = dryWetExponent;
  Processors.FrequencyFactor =
      IsPresent(shift) ? static_cast<float>(std::exp(shift.GetApplied() * Ln2Over12)) : 1.0;
  Processors.NonlinearGain = IsPresent(nonlinearGain) ? static_cast<float>(nonlinearGain.GetApplied()) : 0.0f;
  // The memories follow the design under the same hold of the bands: the storage step measures
  // them under it.
  const TriedBandLock bands(*this);
  if (!bands || !TryDesign(inBlock)) return false;
  bool complete = true;
  for (PellaryChannelState* state : defaultStates) complete = PrepareMemories(*state, !inBlock) && complete;
  // A longer delay or window keeps the one it has until the update step made room.
  if (!complete) StorageShort.store(true);
  // The marked band's first filter, when the band built one.
  MeteredFilter = -1;
  const std::int32_t marked = MarkedCounts[MeteredMark];
  const std::int32_t band = BandMarks[MeteredMark];
  if (marked >= 0 && marked < Processors.FilterCount && band >= 0 && band < GetBandList().Bands.GetCount() &&
      Processors.Filters[marked].Band == GetBandList().Bands[band]) {
    MeteredFilter = marked;
  }
  ++generation;
  return true;
}

void PellaryPluginBandSet::Reserve(std::int32_t maxSamples, std::int32_t channels, YAudioPluginBase* sharing) {
  reservedSamples = std::max(maxSamples, 1);
  reservedChannels = std::max(channels, 1);
  reservedRows = YModuleScratch::Size{reservedSamples, SharedBuffers + 2 * reservedChannels, DoubleRows};
  // Let go first: a block no other module runs on is freed before a larger one is made.
  rowsInUse = nullptr;
  work.reset();
  work = sharing != nullptr ? sharing->TakeModuleScratch(reservedRows) : std::make_shared<YModuleScratch>(reservedRows);
  workShared = sharing != nullptr;
  if (contextWork != nullptr) contextWork = std::make_shared<YModuleScratch>(reservedRows);
  // Every per-channel array holds the reserved channels, and a call never runs the bands on more.
  detectorBuffers.SetCount(reservedChannels);
  keptInputs.SetCount(reservedChannels);
  pieceOutputs.SetCount(reservedChannels);
  pieceSideChain.SetCount(reservedChannels);
  runStates.SetCount(reservedChannels);
  runStateCounts.SetCount(reservedChannels);
  runChannels.SetCount(reservedChannels);
}

void PellaryPluginBandSet::FollowSharedRows(YAudioPluginBase& sharing) {
  if (work == nullptr || !workShared) return;
  std::shared_ptr<YModuleScratch> current = sharing.TakeModuleScratch(reservedRows);
  if (current == work) return;
  rowsInUse = nullptr;
  // The outgrown block is freed here when this set was the last on it.
  work = std::move(current);
}

void PellaryPluginBandSet::KeepContextRows() {
  if (contextWork == nullptr) contextWork = std::make_shared<YModuleScratch>(reservedRows);
}

void PellaryPluginBandSet::UseRows(YModuleScratch& rows) {
  if (rowsInUse == &rows) return;
  rowsInUse = &rows;
  for (std::int32_t c = 0; c < reservedChannels; ++c) {
    detectorBuffers[c] = rows.FloatRow(SharedBuffers + c);
    keptInputs[c] = rows.FloatRow(SharedBuffers + reservedChannels + c);
  }
}

void PellaryPluginBandSet::ApplyGain(YGainParameter& gain, float* const* outputs, std::int32_t n,
                                     std::int32_t channels, double exponent) {
  double start = 0.0;
  double step = 0.0;
  gain.GetRamp(n, start, step, 1.0);
  if (exponent != 1.0) {
    const double end = std::pow(start + step * n, exponent);
    start = std::pow(start, exponent);
    step = (end - start) / n;
  }
  if (step == 0.0 && start == 1.0) return;
  for (std::int32_t c = 0; c < channels; ++c) {
    float* x = outputs[c];
    for (std::int32_t i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] * (start + step * i));
  }
}

void PellaryPluginBandSet::Process(const float* const* inputs, const float* const* sideChain,
                                   float* const* outputs, std::int32_t n, std::int32_t channels,
                                   ChannelStates* states) {
  ChannelStates& use = states != nullptr ? *states : defaultStates;
  channels = std::min(channels, use.GetCount());
  if (n <= 0 || channels <= 0) return;
  // Everything after this runs on the outputs in place.
  for (std::int32_t c = 0; c < channels; ++c) {
    float* y = outputs[c];
    const float* x = inputs != nullptr ? inputs[c] : nullptr;
    if (x == nullptr) {
      std::fill(y, y + n, 0.0f);
      continue;
    }
    for (std::int32_t i = 0; i < n; ++i) y[i] = std::isfinite(x[i]) ? x[i] : 0.0f;
  }
  if (IsPresent(inputGain)) ApplyGain(inputGain, outputs, n, channels, 1.0);
  analogAmount = IsPresent(analog) ? std::pow(analog.GetApplied(), 6.0) : 0.0;

  // The pass filters' memories stay on the signal's scale when a host moves them.
  for (std::int32_t c = 0; c < channels; ++c) {
    PellaryChannelState& state = *use[c];
    if (HighPass.On && HighPass.Count > 0) {
      YFilterCascade::RunSections(HighPass.Sections, state.HighPassStates, HighPass.Count, outputs[c], outputs[c], n);
    }
    if (LowPass.On && LowPass.Count > 0) {
      YFilterCascade::RunSections(LowPass.Sections, state.LowPassStates, LowPass.Count, outputs[c], outputs[c], n);
    }
  }

  // The listen filter plays alone.
  if (ListenFilterOn && ListenFilter.Cascades.GetCount() > 0) {
    YFilterCascade& listen = ListenFilter.Cascades[0];
    for (std::int32_t c = 0; c < channels; ++c) {
      PellaryChannelState::SectionStates& memory = use[c]->ListenStates;
      listen.Process(memory.GetItems(), memory.GetCount(), outputs[c], outputs[c], n, 0.0);
    }
  }
  // Before the first set-up there are no buffers, and no filters run.
  const std::int32_t bandChannels = std::min(channels, reservedChannels);
  if (RelaxedLoad(bandsActive) && Processors.FilterCount > 0 && reservedSamples > 0) {
    // A caller's context runs on rows of the module's own: contexts may run beside the blocks.
    UseRows(states != nullptr && contextWork != nullptr ? *contextWork : *work);
    float** piece = pieceOutputs.GetItems();
    const float** side = pieceSideChain.GetItems();
    for (std::int32_t done = 0; done < n; done += reservedSamples) {
      const std::int32_t m = std::min(reservedSamples, n - done);
      for (std::int32_t c = 0; c < bandChannels; ++c) {
        piece[c] = outputs[c] + done;
        side[c] = sideChain != nullptr && sideChain[c] != nullptr ? sideChain[c] + done : nullptr;
      }
      if (InputMeasurement) {
        for (std::int32_t c = 0; c < bandChannels; ++c) std::copy(piece[c], piece[c] + m, keptInputs[c]);
      }
      ProcessBands(piece, keptInputs.GetItems(), sideChain != nullptr ? side : nullptr, m, bandChannels, use);
    }
  }
  if (IsPresent(softSaturation)) ApplySaturation(outputs, n, channels, use, states != nullptr);
  if (IsPresent(outputGain)) ApplyGain(outputGain, outputs, n, channels, dryWetExponent);
}

void PellaryPluginBandSet::ApplySaturation(float* const* outputs, std::int32_t n, std::int32_t channels,
                                           ChannelStates& states, bool context) {
  const double target = softSaturation.GetApplied();
  const double last = softSaturation.RampStart;
  double start = target;
  double step = 0.0;
  if (std::abs(target - last) >= 1e-10) {
    step = (target - last) / n;
    start = last;
    softSaturation.RampStart = target;
  } else if (target - 1e-10 <= 0.0) {
    return;
  }
  YSaturator& use = context ? contextSaturator : saturator;
  for (std::int32_t c = 0; c < channels; ++c) {
    use.ProcessRamp(&states[c]->SaturationState, outputs[c], outputs[c], n, start, step);
  }
}

void PellaryPluginBandSet::ProcessBands(float* const* outputs, const float* const* kept,
                                        const float* const* sideChain, std::int32_t n, std::int32_t channels,
                                        ChannelStates& states) {
  const std::int32_t filters = Processors.FilterCount;
  for (std::int32_t f = 0; f < filters; ++f) {
    YEqBandFilter& filter = Processors.Filters[f];
    const std::int32_t cascades = filter.Cascades.GetCount();
    if (cascades == 0) continue;
    if (filter.Dynamic && !filter.Listen && f < Processors.Detectors.GetCount()) {
      ProcessDynamicFilter(f, outputs, kept, sideChain, n, channels, states);
      continue;
    }
    for (std::int32_t c = 0; c < channels; ++c) {
      if (!filter.ChannelEnabled[c % 2]) continue;
      PellaryChannelState& state = *states[c];
      if (f >= state.FilterStates.GetCount()) continue;
      PellaryChannelState::SectionStates& memory = state.FilterStates[f];
      YFilterCascade& run = filter.Cascades[std::min(c, cascades - 1)];
      run.Process(memory.GetItems(), memory.GetCount(), outputs[c], outputs[c], n, analogAmount);
    }
    if (f != MeteredFilter) continue;
    if (!filter.Listen) {
      ClearMeters(n);
      continue;
    }
    // A band listened to shows the level of what it plays.
    float peak = 0.0f;
    for (std::int32_t c = 0; c < channels; ++c) {
      for (std::int32_t j = 0; j < n; ++j) peak = std::max(peak, std::fabs(outputs[c][j]));
    }
    for (std::int32_t c = 0; c < std::min(channels, 2); ++c) FeedMeters(c, peak, nullptr, n);
  }
}

void PellaryPluginBandSet::FeedMeters(std::int32_t channel, float level, const float* gain, std::int32_t n) {
  const std::int32_t shown = channel - MeterFirstChannel;
  if (channel > 1 || shown < 0 || shown >= MeterChannelCount) return;
  if (PellaryBandMeter* meter = LevelMeter.load(std::memory_order_acquire)) meter->SetValue(shown, level, n);
  PellaryBandMeter* meter = GainMeter.load(std::memory_order_acquire);
  if (meter == nullptr || gain == nullptr) return;
  float low = 0.0f;
  float high = 0.0f;
  if (n > 0) {
    low = high = gain[0];
    for (std::int32_t j = 1; j < n; ++j) {
      low = std::min(low, gain[j]);
      high = std::max(high, gain[j]);
    }
  }
  meter->SetValue(shown, low, n);
  meter->SetUpperValue(shown, high, n);
}

void PellaryPluginBandSet::ClearMeters(std::int32_t n) {
  PellaryBandMeter* level = LevelMeter.load(std::memory_order_acquire);
  PellaryBandMeter* gain = GainMeter.load(std::memory_order_acquire);
  for (std::int32_t c = 0; c < 2; ++c) {
    const std::int32_t shown = c - MeterFirstChannel;
    if (shown < 0 || shown >= MeterChannelCount) continue;
    if (level != nullptr) level->SetValue(shown, 0.0f, n);
    if (gain != nullptr) {
      gain->SetValue(shown, 0.0f, n);
      gain->SetUpperValue(shown, 0.0f, n);
    }
  }
}

const float* PellaryPluginBandSet::FilterSideChain(YEqBandFilter& filter, PellaryChannelState& state,
                                                   const float* x, std::int32_t n) {
  float* scratch = rowsInUse->FloatRow(SideChainRow);
  auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
  if (filter.SideChainHighPassOn) {
    kernel(&filter.SideChainHighPass, &state.SideChainHighPassState, x, scratch, n);
    x = scratch;
  }
  if (filter.SideChainLowPassOn) {
    kernel(&filter.SideChainLowPass, &state.SideChainLowPassState, x, scratch, n);
    x = scratch;
  }
  return x;
}

void PellaryPluginBandSet::ProcessDynamicFilter(std::int32_t f, float* const* outputs, const float* const* kept,
                                                const float* const* sideChain, std::int32_t n,
                                                std::int32_t channels, ChannelStates& states) {
  YEqBandFilter& filter = Processors.Filters[f];
  float* gain = rowsInUse->FloatRow(GainRow);
  const float* silence = rowsInUse->FloatRow(SilenceRow);
  for (std::int32_t c = 0; c < channels; ++c) {
    if (f >= states[c]->DetectorStates.GetCount() || f >= states[c]->FilterStates.GetCount()) return;
  }
  const double k = filter.LinkChannels;
  const bool linked = channels < 2 || (!filter.LinkGridOn && std::fabs(k - 1.0) < 1e-10);
  const float* const* source = filter.SideChain ? sideChain : filter.InputMeasurement ? kept : outputs;
  // A side chain the module has no bus for is silence.
  const auto input = [&](std::int32_t c) { return source != nullptr && source[c] != nullptr ? source[c] : silence; };
  const bool selects = filter.Mode != PellaryDynamicsMode::EntireSpectrum;
  // Without side-chain filters, which share one scratch row, a stereo pair's selections run side by
  // side in float lanes.
  const bool selectedTogether =
      selects && channels == 2 && !filter.SideChainHighPassOn && !filter.SideChainLowPassOn;
  if (selectedTogether) {
    const float* x[2] = {input(0), input(1)};
    YFilterSectionState* memories[2] = {states[0]->DetectorStates[f].cascade.GetItems(),
                                        states[1]->DetectorStates[f].cascade.GetItems()};
    const std::int32_t counts[2] = {states[0]->DetectorStates[f].cascade.GetCount(),
                                    states[1]->DetectorStates[f].cascade.GetCount()};
    filter.DetectorCascade.ProcessMeasuredTwo(memories, counts, x, detectorBuffers.GetItems(), n);
  }
  // Linked channels share one detector, which reads only the powers' sum: it is summed in channel
  // order, as the powers would be added one channel after another; a pair selected together in one
  // pass.
  const bool summedTogether = selectedTogether && linked;
  if (summedTogether) {
    const float* y0 = detectorBuffers[0];
    const float* y1 = detectorBuffers[1];
    for (std::int32_t j = 0; j < n; ++j) {
      gain[j] = std::min(y0[j] * y0[j], MaximumPower) + std::min(y1[j] * y1[j], MaximumPower);
    }
  }
  // The channels whose powers are formed one at a time.
  const std::int32_t oneByOne = summedTogether ? 0 : channels;
  for (std::int32_t c = 0; c < oneByOne; ++c) {
    PellaryChannelState& state = *states[c];
    const float* y = selectedTogether ? detectorBuffers[c] : FilterSideChain(filter, state, input(c), n);
    float* power = detectorBuffers[c];
    if (selects && !selectedTogether) {
      PellaryChannelState::SectionStates& memory = state.DetectorStates[f].cascade;
      filter.DetectorCascade.Process(memory.GetItems(), memory.GetCount(), y, power, n, 0.0);
      y = power;
    }
    if (linked && c == 0) {
      for (std::int32_t j = 0; j < n; ++j) gain[j] = std::min(y[j] * y[j], MaximumPower);
    } else if (linked) {
      for (std::int32_t j = 0; j < n; ++j) gain[j] += std::min(y[j] * y[j], MaximumPower);
    } else {
      for (std::int32_t j = 0; j < n; ++j) power[j] = std::min(y[j] * y[j], MaximumPower);
    }
  }

  YAlignedArray<double, 2>* table = f < Processors.GainTables.GetCount() ? &Processors.GainTables[f] : nullptr;
  float furthest = 0.0f;
  auto record = [&](std::int32_t c, float reported) {
    if (table != nullptr && c < table->GetCount()) (*table)[c] = reported + filter.Gain;
    if (std::fabs(reported) > std::fabs(furthest)) furthest = reported;
  };
  const auto bandGain = static_cast<float>(filter.Gain);
  const std::int32_t cascades = filter.Cascades.GetCount();
  if (linked) {
    if (channels != 2) {
      const auto scale = static_cast<float>(2.0 / channels);
      for (std::int32_t j = 0; j < n; ++j) gain[j] *= scale;
    }
    float level = 0.0f;
    const float reported = ComputeDynamicGain(states[0]->DetectorStates[f], gain, n, f, level);
    if (f == MeteredFilter) {
      for (std::int32_t c = 0; c < std::min(channels, 2); ++c) FeedMeters(c, level, gain, n);
    }
    for (std::int32_t c = 0; c < (table != nullptr ? table->GetCount() : 0); ++c) record(c, reported);
    filter.BlockDynamicGain.store(reported, std::memory_order_relaxed);
    for (std::int32_t j = 0; j < n; ++j) gain[j] += bandGain;
    YFilterSectionState** memories = runStates.GetItems();
    std::int32_t* counts = runStateCounts.GetItems();
    float** run = runChannels.GetItems();
    std::int32_t used = 0;
    const bool some = channels == 2 && !(filter.ChannelEnabled[0] && filter.ChannelEnabled[1]);
    for (std::int32_t c = 0; c < channels; ++c) {
      if (some && !filter.ChannelEnabled[c]) continue;
      memories[used] = states[c]->FilterStates[f].GetItems();
      counts[used] = states[c]->FilterStates[f].GetCount();
      run[used++] = outputs[c];
    }
    filter.Cascades[0].ProcessDynamic(memories, counts, run, used, n, gain, rowsInUse->DoubleRow(0), analogAmount);
    return;
  }
  const bool unlinked = std::fabs(k) < 1e-10;
  const auto own = static_cast<float>(2.0 * (1.0 - k + k / channels));
  const auto other = static_cast<float>(2.0 * k / channels);
  for (std::int32_t c = 0; c < channels; ++c) {
    if (channels == 2 && !filter.ChannelEnabled[c]) continue;
    if (unlinked) {
      for (std::int32_t j = 0; j < n; ++j) gain[j] = 2.0f * detectorBuffers[c][j];
    } else {
      const float self = filter.LinkGridOn ? own * LinkCell(filter, c, c) : own;
      for (std::int32_t j = 0; j < n; ++j) gain[j] = self * detectorBuffers[c][j];
      for (std::int32_t e = 0; e < channels; ++e) {
        if (e == c) continue;
        const float weight = filter.LinkGridOn ? other * LinkCell(filter, c, e) : other;
        for (std::int32_t j = 0; j < n; ++j) gain[j] += weight * detectorBuffers[e][j];
      }
    }
    float level = 0.0f;
    const float reported = ComputeDynamicGain(states[c]->DetectorStates[f], gain, n, f, level);
    if (f == MeteredFilter) FeedMeters(c, level, gain, n);
    record(c, reported);
    for (std::int32_t j = 0; j < n; ++j) gain[j] += bandGain;
    YFilterSectionState* memory = states[c]->FilterStates[f].GetItems();
    const std::int32_t count = states[c]->FilterStates[f].GetCount();
    float* channel = outputs[c];
    filter.Cascades[std::min(c, cascades - 1)].ProcessDynamic(&memory, &count, &channel, 1, n, gain,
                                                              rowsInUse->DoubleRow(0), analogAmount);
  }
  filter.BlockDynamicGain.store(furthest, std::memory_order_relaxed);
}

float PellaryPluginBandSet::ComputeDynamicGain(PellaryChannelState::DetectorState& state, float* s, std::int32_t n,
                                               std::int32_t f, float& level) {
  YEqBandFilter& filter = Processors.Filters[f];
  YLevelDetector& detector = Processors.Detectors[f];
  // A delay whose line is not the length the filter asks for yet waits for the next design.
  // A line that has no room for a new length yet runs at the length it has.
  if (filter.DetectorDelay > 0 && state.delay.GetRequestedDelay() > 0) {
    state.delay.ProcessInPlace(s, n);
  }
  float* transient = rowsInUse->FloatRow(TransientRow);
  if (filter.TransientOn) filter.Transient.ProcessBoth(s, transient, n, true);
  if (state.follower.Detector == &detector) detector.Process(state.follower, s, n);
  if (filter.LevelGainOn) {
    for (std::int32_t j = 0; j < n; ++j) s[j] *= filter.LevelGain;
  }
  if (filter.TransientOn) {
    const float a = filter.TransientAmount;
    for (std::int32_t j = 0; j < n; ++j) s[j] = s[j] * (1.0f - a) + transient[j] * a;
  }
  if (f == MeteredFilter) {
    level = 0.0f;
    for (std::int32_t j = 0; j < n; ++j) level = std::max(level, std::fabs(s[j]));
  }
  const float t = filter.Threshold;
  switch (filter.Shape) {
    case PellaryDynamicsShape::Linear:
      if (t > 1e-5f) {
        for (std::int32_t j = 0; j < n; ++j) s[j] = std::max(s[j] - t, 0.0f);
      }
      break;
    case PellaryDynamicsShape::Squared:
      // The vector root gives the values the scalar one does, four at a time.
      for (std::int32_t j = 0; j < n; ++j) s[j] = std::max(s[j], 0.0f);
      platform::VectorSqrtInPlace(s, n);
      if (t > 1e-5f) {
        for (std::int32_t j = 0; j < n; ++j) s[j] = std::max(s[j] - t, 0.0f);
      }
      break;
    case PellaryDynamicsShape::Logarithmic: {
      // t is the natural logarithm of the threshold, below 0: the threshold maps to 0, full scale to 1.
      const float scale = t < 0.0f ? -1.0f / t : 0.0f;
      for (std::int32_t j = 0; j < n; ++j) s[j] += 1e-15f;
      SimdKernelTable::Get<KernelSlot::LogFloat>()(s, s, n);
      for (std::int32_t j = 0; j < n; ++j) s[j] = std::max(std::min((s[j] - t) * scale, 1.0f), 0.0f);
      break;
    }
  }
  if (filter.GainShapeOn) {
    for (std::int32_t j = 0; j < n; ++j) s[j] = static_cast<float>(filter.GainShapeCurve->GetValue(s[j]));
  }
  const auto depth = static_cast<float>(filter.Depth);
  const auto scaled = static_cast<float>(filter.ScaledDepth);
  return scaled < 0.0f ? ScaleToDepth<true>(s, n, scaled, depth) : ScaleToDepth<false>(s, n, scaled, depth);
}
