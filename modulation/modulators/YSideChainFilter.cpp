/*
 * Passes a channel's block through a fixed sequence of optional stages. Settings and coefficients
 * are shared between channels, while each channel brings its own filter memories. The first stage
 * that runs reads the input and writes the output, and later stages work in place on the output.
 * SetSampleRate designs the sections and so comes before processing; later changes to the low-pass
 * or high-pass settings take effect only through UpdateLowHighPass or another SetSampleRate.
 */
#include "modulation/modulators/YSideChainFilter.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/loudness/LoudnessWeighting.h"
#include "foundation/math/LogFrequencyRange.h"
#include "platform/vector/PlatformVector.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The psycho-acoustic weighting: type, log10 frequency, gain in dB and Q of each section.
struct WeightingSection {
  std::int32_t type;
  double logFrequency;
  double gain;
  double q;
};
// The logarithms stand for roughly 94 Hz, 22 Hz, 1.37 kHz and 6.4 kHz. SetSampleRate turns them
// back into Hz before the design.
constexpr WeightingSection kWeighting[4] = {
    {YFilterSection::HighPass, 1.973123, 0.0, 0.273167},
    {YFilterSection::LowShelf, 1.347759, -17.494531, 0.457839},
    {YFilterSection::Peak, 3.137128, -3.0, 2.248291},
    {YFilterSection::HighShelf, 3.805944, 13.152, 0.41},
};

// Without scratch of the owner's size the three-phase stage runs in pieces of this many samples on
// the stack.
constexpr std::int32_t kStackPiece = 64;

// The output equals the input, so a section that cannot be designed stays in its cascade and the
// section count need not change.
void MakePassThrough(YFilterSection& section) {
  section.b0 = 1.0;
  section.b1 = section.b2 = section.c1 = section.c2 = 0.0;
  section.changed = 1;
}

// A pass filter is on inside its range only; a frequency or Q that is not positive (a damaged
// setting) keeps it off, as its design would not be finite.
bool DesignPass(YFilterSection& section, std::int32_t type, double frequency, double neutral, double q,
                double rate) {
  // A frequency within 1 Hz of neutral means the filter is not wanted. The negated comparisons
  // also turn it off for a NaN.
  if (!(std::fabs(frequency - neutral) >= 1.0)) return false;
  // Keeps the design just below half the rate: at 48000 Hz the highest accepted frequency is 23952
  // Hz.
  if (!(frequency <= 0.499 * rate) || !(frequency > 0.0) || !(q > 0.0)) return false;
  section.Design(type, 0.0, frequency, rate, q);
  return true;
}

// Takes source by reference and leaves it at output, so the next stage continues from this result.
void Cascade(YFilterSection* sections, YFilterSectionState* states, std::int32_t sectionCount, const float*& source,
             float* output, std::int32_t count) {
  SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, states, sectionCount, source, output, count, true);
  source = output;
}

}  // namespace

void YSideChainFilter::Initialize(YEqualizerBandModel* model) {
  SetDefaults();
  Equalizer.Model = model;
  Equalizer.BandCount = kEqualizerBands;
  // Model and BandCount are set first because the model is handed the equalizer itself. Without a
  // model no parameters are made here, and UpdateEqCurve does nothing.
  if (model != nullptr) model->CreateBandParameters(Equalizer, kEqualizerBands);
  Equalizer.ResetBands(0);
  SampleRate = 0.0;
}

// Leaves the coefficients, LowPassOn and HighPassOn as they are; they follow at the next design.
void YSideChainFilter::SetDefaults() {
  EnabledSideChain = false;
  SideChainMinF = kAudibleLowHertz;
  SideChainMaxF = kAudibleHighHertz;
  SideChainResonance = 0.7071067811865476;
  SideChainMaxQ = 0.5;
  SideChainGain = 1.0;
  DynamicsPsychoAcousticPrefiltering = false;
  DynamicsPsychoAcousticPrefilteringITU1770 = false;
  ThreePhaseFiltering = false;
  SideChainEqEnabled = false;
}

// A load changes settings only, so the low-pass and high-pass have to be designed again
// afterwards.
void YSideChainFilter::Store(const YStoreContext& context, bool full) {
  using F = YSideChainFilter;
  static constexpr YStoredField<F> kFilterFields[] = {
      {"SideChainMinF", &F::SideChainMinF, kAudibleLowHertz},
      {"SideChainMaxF", &F::SideChainMaxF, kAudibleHighHertz},
      {"SideChainResonance", &F::SideChainResonance, 0.7071067811865476},
      {"SideChainMaxQ", &F::SideChainMaxQ, 0.5},
      {"SideChainGain", &F::SideChainGain, 1.0},
  };
  static constexpr YStoredField<F> kSwitchFields[] = {
      {"DynamicsPsychoAcousticPrefiltering", &F::DynamicsPsychoAcousticPrefiltering, false},
      {"DynamicsPsychoAcousticPrefilteringITU1770", &F::DynamicsPsychoAcousticPrefilteringITU1770, false},
      {"ThreePhaseFiltering", &F::ThreePhaseFiltering, false},
      {"SideChainEqEnabled", &F::SideChainEqEnabled, false},
  };
  StoreBool(context, "EnabledSideChain", EnabledSideChain, false);
  if (full) StoreFields(context, *this, kFilterFields);
  StoreFields(context, *this, kSwitchFields);
  // Tested after the switches are stored, so a load acts on the value just read and loads the
  // equalizer only when it is on.
  if (SideChainEqEnabled) Equalizer.Store(context.WithItem(context.item->GetOrAddSubItem("SideChainEq")));
}

void YSideChainFilter::SetSampleRate(double rate) {
  SampleRate = rate;
  // Also catches a NaN. The sections keep their previous design.
  if (!(rate >= 1.0)) return;
  for (std::int32_t i = 0; i < 4; ++i) {
    const WeightingSection& w = kWeighting[i];
    const double f = std::pow(10.0, w.logFrequency);
    // At a rate of 8000 Hz, for example, the 6.4 kHz shelf lies above the 4000 Hz limit and
    // becomes a pass-through.
    if (f > 0.5 * rate) {
      MakePassThrough(Weighting[i]);
    } else {
      Weighting[i].Design(w.type, w.gain, f, rate, w.q);
    }
  }
  DesignLoudnessWeighting(Loudness, rate);
  // The pair is designed for 44.1 kHz at every rate.
  YFilterSection network[8];
  DesignAllPassNetwork(network, 0);
  for (std::int32_t i = 0; i < 4; ++i) {
    AllPassA[i] = network[2 * i];
    AllPassB[i] = network[2 * i + 1];
  }
  Equalizer.SetSampleRate(rate);
  // The curve is not recomputed here: the flag makes the next ProcessChannel with the equalizer on
  // do it once.
  EqualizerChanged = true;
  UpdateLowHighPass(rate);
}

void YSideChainFilter::UpdateLowHighPass(double rate) {
  SampleRate = rate;
  // Governs these two filters only; the other stages have switches of their own, and the gain
  // applies regardless.
  if (!EnabledSideChain) {
    LowPassOn = HighPassOn = false;
    return;
  }
  // SideChainResonance is the Q of the low-pass, and SideChainMaxQ, despite its name, that of the
  // high-pass.
  LowPassOn = DesignPass(LowPass, YFilterSection::LowPass, SideChainMaxF, kAudibleHighHertz, SideChainResonance, rate);
  HighPassOn = DesignPass(HighPass, YFilterSection::HighPass, SideChainMinF, kAudibleLowHertz, SideChainMaxQ, rate);
}

void YSideChainFilter::SetMaximumBlockLength(std::int32_t length) {
  scratchLength = std::max(length, 0);
  scratch.SetLength(0);
  // Room for both all-pass chains: a length of 512 gives 1024 floats, one half for each chain. A
  // length of 0 or less leaves none, and RunThreePhase then uses its stack buffer.
  scratch.SetLength(2 * scratchLength);
  Equalizer.SetMaximumBlockLength(length);
}

void YSideChainFilter::ResetChannel(YSideChainChannel& channel) {
  channel.LowPass = YFilterSectionState{};
  channel.HighPass = YFilterSectionState{};
  if (!channel.Equalizer) channel.Equalizer = std::make_unique<YEqualizerChannelState>();
  Equalizer.PrepareChannel(*channel.Equalizer);
  std::fill(std::begin(channel.Weighting), std::end(channel.Weighting), YFilterSectionState{});
  std::fill(std::begin(channel.Loudness), std::end(channel.Loudness), YFilterSectionState{});
  std::fill(std::begin(channel.AllPassA), std::end(channel.AllPassA), YFilterSectionState{});
  std::fill(std::begin(channel.AllPassB), std::end(channel.AllPassB), YFilterSectionState{});
}

void YSideChainFilter::UpdateEqCurve() {
  if (Equalizer.Model != nullptr) Equalizer.Model->UpdateCurve(Equalizer);
}

bool YSideChainFilter::IsActive() const {
  return DynamicsPsychoAcousticPrefiltering || DynamicsPsychoAcousticPrefilteringITU1770 || ThreePhaseFiltering ||
         SideChainEqEnabled || LowPassOn || HighPassOn || std::fabs(SideChainGain) >= 1e-10;
}

void YSideChainFilter::ProcessChannel(YSideChainChannel& channel, const float* input, float* output,
                                      std::int32_t count, bool threePhaseAllowed) {
  if (count <= 0) return;
  // Tracks where the current signal lies. If it still points at a separate input after the last
  // stage, nothing has been written yet, and the gain loop or the copy at the end fills the
  // output.
  const float* source = input;
  if (DynamicsPsychoAcousticPrefiltering) Cascade(Weighting, channel.Weighting, 4, source, output, count);
  if (DynamicsPsychoAcousticPrefilteringITU1770) Cascade(Loudness, channel.Loudness, 2, source, output, count);
  auto* const section = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
  if (LowPassOn) {
    section(&LowPass, &channel.LowPass, source, output, count);
    source = output;
  }
  if (HighPassOn) {
    section(&HighPass, &channel.HighPass, source, output, count);
    source = output;
  }
  if (SideChainEqEnabled) {
    // Normally made by ResetChannel at set-up.
    if (!channel.Equalizer) channel.Equalizer = std::make_unique<YEqualizerChannelState>();
    // The curve belongs to the shared equalizer, so the first channel to arrive updates it for the
    // others too.
    if (EqualizerChanged) {
      EqualizerChanged = false;
      UpdateEqCurve();
    }
    Equalizer.ProcessChannel(0, *channel.Equalizer, source, output, count);
    source = output;
  }
  if (threePhaseAllowed && ThreePhaseFiltering) {
    RunThreePhase(channel, source, output, count);
    source = output;
  }
  // A gain within 1e-10 of 1 skips the multiplication; the copy is then needed only if no stage
  // wrote the output and the caller is not working in place.
  if (std::fabs(SideChainGain - 1.0) >= 1e-10) {
    const auto gain = static_cast<float>(SideChainGain);
    for (std::int32_t i = 0; i < count; ++i) output[i] = source[i] * gain;
  } else if (source != output) {
    platform::VectorCopy(source, output, count);
  }
}

void YSideChainFilter::RunThreePhase(YSideChainChannel& channel, const float* source, float* output,
                                     std::int32_t count) {
  alignas(32) float stack[2 * kStackPiece];
  const bool owned = scratchLength > 0;
  const std::int32_t piece = owned ? scratchLength : kStackPiece;
  float* const a = owned ? scratch.GetData() : stack;
  float* const b = a + piece;
  auto* const cascade = SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>();
  constexpr float kHalfRoot = 0.70710677f;
  // With a piece of 512, a block of 1000 runs as 512 and then 488 samples. The channel's memories
  // are passed to each piece, so the filters continue across the border.
  for (std::int32_t done = 0; done < count; done += piece) {
    const std::int32_t n = std::min(piece, count - done);
    // Both chains read the piece into their own buffers before out is written, since source and
    // output may be the same block.
    cascade(AllPassA, channel.AllPassA, 4, source + done, a, n, true);
    cascade(AllPassB, channel.AllPassB, 4, source + done, b, n, true);
    float* const out = output + done;
    for (std::int32_t i = 0; i < n; ++i) {
      float v = std::fabs((a[i] + b[i]) * kHalfRoot);
      v += std::fabs(a[i] * kHalfRoot - b[i] * kHalfRoot);
      v += std::fabs(a[i]);
      v += std::fabs(b[i]);
      out[i] = v * 0.35355338f;
    }
  }
}
