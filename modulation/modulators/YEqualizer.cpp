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
  // Normally done at set-up; a band set whose band count changed since grows here once.
  if (state.Bands.GetCount() != GetBandCount()) state.Bands.SetCount(GetBandCount());
  const float* source = input;
  if (Enabled && !Bands.empty()) {
    if (Parallel && CombineMode != 0) {
      RunParallel(parity, state, input, output, count);
    } else {
      RunSerial(parity, state, input, output, count);
    }
    source = output;
  }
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
