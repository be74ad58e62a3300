#include "modulation/modulators/ModulatorKeywords.h"
#include "modulation/modulators/YEqualizer.h"

#include <algorithm>

#include "dsp/filters/SectionPassThrough.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformVector.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Without scratch of the owner's size the parallel form runs in pieces of this many samples on the
// stack.
constexpr std::int32_t kStackPiece = 64;

// A pass filter type is saved as its word even at its default; a missing, empty or unknown word
// loads the default.
template <int N>
void StorePassType(const YStoreContext& context, const YString& key, std::int32_t& type, YKeywordTable<N>& words,
                   std::int32_t defaultType) {
  if (context.IsSaving()) {
    StoreKeywordDetail::Write(*context.item, key, words.GetKeyword(type));
  } else {
    StoreKeyword(context, key, type, words, defaultType, defaultType);
  }
}

void StoreChild(const YStoreContext& context, const YString& name, YEqualizer& equalizer,
                void (YEqualizerBandModel::*store)(const YStoreContext&, YEqualizer&)) {
  if (equalizer.Model == nullptr) return;
  YXMLItem* child = context.IsSaving() ? context.item->GetOrAddSubItem(name) : context.item->FindSubItem(name);
  if (child != nullptr) (equalizer.Model->*store)(context.WithItem(child), equalizer);
}

void RunPass(YEqualizerPass& pass, YFilterSectionState* states, const float*& source, float* output,
             std::int32_t count) {
  if (!pass.Runs()) return;
  SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(pass.Sections, states, pass.SectionCount, source, output,
                                                          count, true);
  source = output;
}

// Whether the band filters these samples. A band that is off, or at 0 dB (a response of exactly
// 1), passes them as they are at no cost per sample; its memory rests, so when it runs again it
// starts as a section switched on, with an onset no larger than its own effect.
bool RunsBand(const YEqualizerBand& band, std::int32_t parity, YStateVariableState& memory) {
  if (band.IsEnabledFor(parity) && !IsIdentitySection(band.Section)) return true;
  memory = YStateVariableState{};
  return false;
}

// The band's samples in the state-variable form: through its kept form (YPreparedSection::StepsOf),
// or without one through the kernel that makes the form per call.
void RunBand(YEqualizerBand& band, YStateVariableState& memory, const float* input, float* output,
             std::int32_t count) {
  if (YPreparedSection* form = band.Form.get()) {
    SimdKernelTable::Get<KernelSlot::StateVariableStepsFloat>()(&form->StepsOf(band.Section), &memory, input, output,
                                                                count);
  } else {
    SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>()(&band.Section, &memory, input, output, count);
  }
}

// The bands of a stereo pair that both channels run, gathered as they come and run together as
// one cascade: each channel's samples and memories as RunBand leaves them band after band in the
// SSE2 build.
class PairCascade {
 public:
  PairCascade(const float* const* inputs, float* const* outputs, std::int32_t count)
      : inputs(inputs), outputs(outputs), count(count) {}

  // Adds the band with its two memories; a band without a kept form runs alone at once, through
  // its form made once for both channels.
  void Add(YEqualizerBand& band, YStateVariableState* first, YStateVariableState* second) {
    if (YPreparedSection* form = band.Form.get()) {
      if (length == kLength) Run();
      steps[length] = &form->StepsOf(band.Section);
      firsts[length] = first;
      seconds[length++] = second;
      return;
    }
    Run();
    YStateVariableSteps made;
    SimdKernelTable::Get<KernelSlot::StateVariableStepsPrepare>()(&band.Section, &made);
    const YStateVariableSteps* const one[1] = {&made};
    RunSections(one, &first, &second, 1);
  }
  // Runs the bands gathered so far.
  void Run() {
    if (length > 0) RunSections(steps, firsts, seconds, length);
    length = 0;
  }
  // The channel's samples so far: its input until a band has run on it, then its output.
  const float* Source(std::int32_t c) const { return filtered[c] ? outputs[c] : inputs[c]; }
  void MarkFiltered(std::int32_t c) { filtered[c] = true; }

 private:
  static constexpr std::int32_t kLength = 16;

  void RunSections(const YStateVariableSteps* const* sections, YStateVariableState* const* first,
                   YStateVariableState* const* second, std::int32_t sectionCount) {
    const float* const from[2] = {Source(0), Source(1)};
    SimdKernelTable::Get<KernelSlot::StateVariableCascadeTwoFloat>()(sections, first, second, sectionCount, from,
                                                                     outputs, count);
    filtered[0] = filtered[1] = true;
  }

  const float* const* inputs;
  float* const* outputs;
  std::int32_t count;
  const YStateVariableSteps* steps[kLength] = {};
  YStateVariableState* firsts[kLength] = {};
  YStateVariableState* seconds[kLength] = {};
  std::int32_t length = 0;
  bool filtered[2] = {false, false};
};

// Whether two channels' arrays let their bands run side by side with the output of each channel
// run alone: no channel writes what the other reads or writes (a mono signal's two inputs may be
// one array, but then neither is written in place).
bool ApartChannels(const float* const* inputs, float* const* outputs) {
  return outputs[0] != outputs[1] && outputs[0] != inputs[1] && outputs[1] != inputs[0];
}

}  // namespace

void YEqualizerChannelState::Reset() {
  for (YStateVariableState& band : Bands) band = YStateVariableState{};
  std::fill(std::begin(HighPass), std::end(HighPass), YFilterSectionState{});
  std::fill(std::begin(LowPass), std::end(LowPass), YFilterSectionState{});
}

void YEqualizer::ResetBands(std::int32_t flag) {
  const auto count = static_cast<std::size_t>(std::max(BandCount, 0));
  Bands.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (Bands[i]) continue;
    Bands[i] = std::make_unique<YEqualizerBand>();
    if (FormStride <= 1 || i % static_cast<std::size_t>(FormStride) == 0) {
      Bands[i]->Form = std::make_unique<YPreparedSection>();
    }
  }
  // A model may design several bands at once: all of them exist first.
  if (Model == nullptr) return;
  for (std::size_t i = 0; i < count; ++i) Model->ResetBand(*this, static_cast<std::int32_t>(i), flag);
}

void YEqualizer::SetSampleRate(double rate) {
  SampleRate = rate;
  SampleRateValid = true;
  CommitBands();
}

void YEqualizer::CommitBands() {
  if (Model == nullptr) return;
  for (std::int32_t i = 0; i < GetBandCount(); ++i) Model->CommitBand(*this, i);
}

void YEqualizer::SetMaximumBlockLength(std::int32_t length) {
  scratchLength = std::max(length, 0);
  scratch.SetLength(0);
  scratch.SetLength(2 * scratchLength);
}

void YEqualizer::PrepareChannel(YEqualizerChannelState& state) const {
  state.Bands.SetCount(GetBandCount());
  state.Reset();
}

void YEqualizer::Store(const YStoreContext& context) {
  const bool loading = !context.IsSaving();
  if (loading) {
    ResetBands(1);
    for (auto& band : Bands) band->Loaded = false;
  }
  StoreChild(context, "Graph", *this, &YEqualizerBandModel::StoreGraph);
  StoreChild(context, "Areas", *this, &YEqualizerBandModel::StoreAreas);
  // A save runs beside the blocks and only reads: laying the bands out again would design the
  // sections they are filtering with.
  if (loading) ResetBands(0);
  StoreBool(context, "AutoListenEnabled", AutoListenEnabled, false);
  if (HasHighPass) {
    StoreDouble(context, "HighPassF", HighPassF, kDefaultHighPassF);
    StorePassType(context, "HighPassType", HighPassType, HighPassTypeKeywords, kDefaultPassType);
  }
  if (HasLowPass) {
    StoreDouble(context, "LowPassF", LowPassF, kDefaultLowPassF);
    StorePassType(context, "LowPassType", LowPassType, LowPassTypeKeywords, kDefaultPassType);
  }
  if (loading) CommitBands();
}

void YEqualizer::ProcessChannel(std::int32_t parity, YEqualizerChannelState& state, const float* input,
                                float* output, std::int32_t count) {
  if (count <= 0) return;
  FitChannel(state);
  const float* source = input;
  if (Enabled && !Bands.empty()) {
    if (Parallel && CombineMode != 0) {
      RunParallel(parity, state, input, output, count);
    } else {
      RunSerial(parity, state, input, output, count);
    }
    source = output;
  }
  RunPasses(state, source, output, count);
}

void YEqualizer::ProcessTwoChannels(YEqualizerChannelState* const* states, const float* const* inputs,
                                    float* const* outputs, std::int32_t count) {
  if (count <= 0) return;
  if (!Enabled || Bands.empty() || (Parallel && CombineMode != 0) || !ApartChannels(inputs, outputs)) {
    for (std::int32_t c = 0; c < 2; ++c) ProcessChannel(c, *states[c], inputs[c], outputs[c], count);
    return;
  }
  for (std::int32_t c = 0; c < 2; ++c) FitChannel(*states[c]);
  YStateVariableState* const memories[2] = {states[0]->Bands.GetItems(), states[1]->Bands.GetItems()};
  PairCascade cascade(inputs, outputs, count);
  for (std::int32_t b = 0; b < GetBandCount(); ++b) {
    YEqualizerBand& band = GetBand(b);
    // Both sides tested, so a band that rests on one rests its memory there.
    const bool runs[2] = {RunsBand(band, 0, memories[0][b]), RunsBand(band, 1, memories[1][b])};
    if (runs[0] && runs[1]) {
      cascade.Add(band, memories[0] + b, memories[1] + b);
      continue;
    }
    if (!runs[0] && !runs[1]) continue;
    // A band on one side only: what the pair gathered runs first, in band order.
    cascade.Run();
    const std::int32_t c = runs[0] ? 0 : 1;
    RunBand(band, memories[c][b], cascade.Source(c), outputs[c], count);
    cascade.MarkFiltered(c);
  }
  cascade.Run();
  for (std::int32_t c = 0; c < 2; ++c) RunPasses(*states[c], cascade.Source(c), outputs[c], count);
}

void YEqualizer::FitChannel(YEqualizerChannelState& state) const {
  // Normally done at set-up; a band set whose band count changed since grows here once.
  if (state.Bands.GetCount() != GetBandCount()) state.Bands.SetCount(GetBandCount());
}

void YEqualizer::RunPasses(YEqualizerChannelState& state, const float* source, float* output,
                           std::int32_t count) {
  if (Passes) {
    RunPass(Passes->HighPass, state.HighPass, source, output, count);
    RunPass(Passes->LowPass, state.LowPass, source, output, count);
  }
  if (source != output) platform::VectorCopy(source, output, count);
}

void YEqualizer::RunSerial(std::int32_t parity, YEqualizerChannelState& state, const float* input, float* output,
                           std::int32_t count) {
  YStateVariableState* states = state.Bands.GetItems();
  for (std::int32_t b = 0; b < GetBandCount(); ++b) {
    YEqualizerBand& band = GetBand(b);
    const float* from = b == 0 ? input : output;
    if (RunsBand(band, parity, states[b])) {
      RunBand(band, states[b], from, output, count);
    } else if (b == 0 && input != output) {
      platform::VectorCopy(input, output, count);
    }
  }
}

void YEqualizer::RunParallel(std::int32_t parity, YEqualizerChannelState& state, const float* input, float* output,
                             std::int32_t count) {
  YStateVariableState* states = state.Bands.GetItems();
  alignas(32) float stack[2 * kStackPiece];
  const bool owned = scratchLength > 0;
  const std::int32_t piece = owned ? scratchLength : kStackPiece;
  float* const bandOutput = owned ? scratch.GetData() : stack;
  float* const sum = bandOutput + piece;
  const std::int32_t bands = GetBandCount();
  const float scale = CombineMode == kCombineSum ? 1.0f : 1.0f / static_cast<float>(bands);
  for (std::int32_t done = 0; done < count; done += piece) {
    const std::int32_t n = std::min(piece, count - done);
    platform::VectorSet(0.0f, sum, n);
    for (std::int32_t b = 0; b < bands; ++b) {
      YEqualizerBand& band = GetBand(b);
      if (RunsBand(band, parity, states[b])) {
        RunBand(band, states[b], input + done, bandOutput, n);
        platform::VectorAddInPlace(bandOutput, sum, n);
      } else {
        platform::VectorAddInPlace(input + done, sum, n);
      }
    }
    if (CombineMode != kCombineSum) platform::VectorMultiplyConstantInPlace(scale, sum, n);
    platform::VectorCopy(sum, output + done, n);
  }
}
