#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/filters/SectionPassThrough.h"
#include "dsp/filters/SectionStep.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Decibels.h"
#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double AnalogThreshold = 1e-8;

// The analog stage's saturation of a section's stored output: odd, close to the identity for
// small values, bending over to a slope of 1/60 from 2.65 on.
double Saturate(double v) {
  const double u = std::fabs(v);
  double h;
  if (u < 2.65) {
    const double u2 = u * u;
    h = 0.9987566805102688 * u +
        u2 * (0.04239076087833382 - 0.5168815521901706 * u +
              u2 * (0.3059115174837643 - 0.07531478194505326 * u + 0.006991251452063807 * u2));
  } else {
    h = 0.016643047382363805 * u + 0.9461024711289657;
  }
  return std::copysign(h, v);
}

// The integrator gain a record holds while its section is outside the sections in use: memories
// of a design the band no longer has are dropped, and when a design brings the section back it
// joins the signal where it is.
constexpr double Outside = -1.0;

// See SetExactGainFactors.
std::atomic<bool> exactGainFactors{false};

// The gain factors e^(scale·gain[j]) as 2^(gain[j]·scale/ln 2) in float lanes: a factor a few float
// steps off the exact one moves the section's response by a few millionths of a decibel, and the
// band's coefficients are still made from it in double. In pieces, so the exponents fit on the stack.
void GainFactors(double* factors, const float* gain, std::int32_t count, double scale) {
  if (exactGainFactors.load(std::memory_order_relaxed)) {
    for (std::int32_t j = 0; j < count; ++j) {
      factors[j] = static_cast<double>(std::exp(static_cast<long double>(scale) * gain[j]));
    }
    return;
  }
  constexpr std::int32_t kPiece = 256;
  alignas(16) float exponents[kPiece];
  const auto base2 = static_cast<float>(scale * 1.4426950408889634);
  auto* const exp2 = SimdKernelTable::Get<KernelSlot::Exp2Float>();
  for (std::int32_t done = 0; done < count; done += kPiece) {
    const std::int32_t m = std::min(kPiece, count - done);
    for (std::int32_t j = 0; j < m; ++j) exponents[j] = gain[done + j] * base2;
    exp2(exponents, exponents, m);
    for (std::int32_t j = 0; j < m; ++j) factors[done + j] = exponents[j];
  }
}

// Whether every gain has the first one's bits: the differences gathered in one word, so that the
// loop runs in vector lanes instead of stopping at each sample. A gain that moves over the block
// mostly ends elsewhere, which the last sample shows at once.
bool HoldsStill(const float* gain, std::int32_t n) {
  std::uint32_t first;
  std::uint32_t last;
  std::memcpy(&first, gain, sizeof first);
  std::memcpy(&last, gain + n - 1, sizeof last);
  if (first != last) return false;
  std::uint32_t differences = 0;
  for (std::int32_t j = 1; j < n; ++j) {
    std::uint32_t bits;
    std::memcpy(&bits, gain + j, sizeof bits);
    differences |= bits ^ first;
  }
  return differences == 0;
}

// Memories a section's own design made in an earlier block, at another gain of the band, continue
// as they would within one block: the record no longer names the design that made them, so the
// kernels do not carry them over as for a design that jumped. A section outside is left to join.
void FollowGain(YFilterSectionState& state) {
  if (state.g > 0.0) state.g = state.k = 0.0;
}

void MarkOutside(YFilterSectionState* states, std::int32_t from, std::int32_t to) {
  for (std::int32_t i = from; i < to; ++i) {
    if (states[i].g != Outside) states[i] = {0.0, 0.0, 0.0, 0.0, Outside, 0.0};
  }
}

// A section that joins a band starts as though its low-pass had followed the signal it joins: its
// output continues from its input instead of stepping up from 0, which the sections after it would
// amplify as they do any step (a boosting shelf by its whole gain).
void Join(YFilterSectionState& state, float first) {
  if (state.g != Outside) return;
  const double x = section::Finite(first);
  state = {0.0, x, 0.0, x, 0.0, 0.0};
}

// run(steps) with the section's steps: its prepared record's, or steps made for the call (a
// record of steps is large, and is only filled where there is no prepared one).
template <typename Run>
void WithSteps(const YFilterSectionDesign& section, YPreparedSection* prepared, Run run) {
  if (prepared != nullptr) {
    run(prepared->StepsOf(section));
    return;
  }
  YStateVariableSteps steps;
  SimdKernelTable::Get<KernelSlot::StateVariableStepsPrepare>()(&section, &steps);
  run(steps);
}

// A section without the analog stage runs in the state-variable form, whose memory stays on the
// signal's scale when a design jumps between blocks (a direct form's feedback memory holds outputs
// of the earlier design, which a resonance of the new one can amplify hundreds of times). The
// record keeps the form's two integrator levels in y1 and x1 and its last band and low outputs in
// y2 and x2, so that a band switching to the analog stage or to dynamics continues from values on
// the signal's scale, and its integrators' gain and damping, to which a design that jumps carries
// them over.
// An identity section's output does not depend on the memory at all: it passes the samples and
// rests. False when it passed them.
// With a prepared record the section runs through its prepared form, made again first when the
// design's coefficients changed: the same output as the kernel that prepares on every call.
void RunMemory(const YFilterSectionDesign& section, YFilterSectionState& state, const float* x, float* y,
               std::int32_t n, YPreparedSection* prepared) {
  Join(state, x[0]);
  YStateVariableState memory = stateVariable::MemoryOf(state);
  WithSteps(section, prepared, [&](const YStateVariableSteps& steps) {
    SimdKernelTable::Get<KernelSlot::StateVariableStepsFloat>()(&steps, &memory, x, y, n);
  });
  state = stateVariable::RecordOf(memory);
}

bool RunStateVariable(const YFilterSectionDesign& section, YFilterSectionState& state, const float* x, float* y,
                      std::int32_t n, YPreparedSection* prepared = nullptr) {
  if (IsIdentitySection(section)) {
    state = {};
    return false;
  }
  RunMemory(section, state, x, y, n, prepared);
  return true;
}

// Two channels through one section in float lanes, each otherwise as RunStateVariable runs it;
// y[0] and y[1] apart, or y null to move only the memories. For a level measured of them, and for
// a still pair within PairRunsInFloat's reach.
void RunMemoriesTwoSingle(const YFilterSectionDesign& section, YFilterSectionState& first, YFilterSectionState& second,
                          const float* const* x, float* const* y, std::int32_t n, YPreparedSection* prepared) {
  Join(first, x[0][0]);
  Join(second, x[1][0]);
  YStateVariableState memories[2] = {stateVariable::MemoryOf(first), stateVariable::MemoryOf(second)};
  WithSteps(section, prepared, [&](const YStateVariableSteps& steps) {
    SimdKernelTable::Get<KernelSlot::StateVariableStepsTwoSingle>()(&steps, &memories[0], &memories[1], x, y, n);
  });
  first = stateVariable::RecordOf(memories[0]);
  second = stateVariable::RecordOf(memories[1]);
}

bool RunStateVariableTwoSingle(const YFilterSectionDesign& section, YFilterSectionState& first,
                               YFilterSectionState& second, const float* const* x, float* const* y, std::int32_t n,
                               YPreparedSection* prepared) {
  if (IsIdentitySection(section)) {
    first = second = {};
    return false;
  }
  RunMemoriesTwoSingle(section, first, second, x, y, n, prepared);
  return true;
}

// The prepared form of section i, or null beyond the forms kept.
YPreparedSection* FormOf(YPreparedSection* prepared, std::int32_t forms, std::int32_t i) {
  return i < forms ? prepared + i : nullptr;
}

// Sections in series, the first `forms` through their prepared forms.
void RunStateVariableSections(const YFilterSectionDesign* sections, YPreparedSection* prepared, std::int32_t forms,
                              YFilterSectionState* states, std::int32_t count, const float* x, float* y,
                              std::int32_t n) {
  // A section at 0 dB passes the samples as they are and costs no work per sample.
  const float* from = x;
  for (std::int32_t i = 0; i < count; ++i) {
    if (RunStateVariable(sections[i], states[i], from, y, n, FormOf(prepared, forms, i))) from = y;
  }
  if (from != y) std::copy(x, x + n, y);
}

// RunStateVariableSections over two measured channels in float lanes, y[0] and y[1] apart.
void RunStateVariableSectionsTwoSingle(const YFilterSectionDesign* sections, YPreparedSection* prepared,
                                       std::int32_t forms, YFilterSectionState* const* states, std::int32_t count,
                                       const float* const* x, float* const* y, std::int32_t n) {
  const float* from[2] = {x[0], x[1]};
  for (std::int32_t i = 0; i < count; ++i) {
    if (RunStateVariableTwoSingle(sections[i], states[0][i], states[1][i], from, y, n, FormOf(prepared, forms, i))) {
      from[0] = y[0];
      from[1] = y[1];
    }
  }
  for (int c = 0; c < 2; ++c) {
    if (from[c] != y[c]) std::copy(x[c], x[c] + n, y[c]);
  }
}

}  // namespace

void YFilterCascade::Process(YFilterSectionState* states, std::int32_t stateCount, const float* x, float* y,
                             std::int32_t n, double analogAmount) {
  if (n <= 0) return;
  if (count == 0 || stateCount < count) {
    if (x != y) std::copy(x, x + n, y);
    return;
  }
  MarkOutside(states, count, stateCount);
  YFilterSectionDesign* s = sections.GetItems();
  if (analogAmount >= AnalogThreshold) {
    const double amount = static_cast<float>(analogAmount);
    auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessSoftClip>();
    kernel(&s[0], &states[0], x, y, n, amount);
    for (std::int32_t i = 1; i < count; ++i) kernel(&s[i], &states[i], y, y, n, amount);
    // The records hold a direct form's memory now, which no integrator gain describes.
    for (std::int32_t i = 0; i < count; ++i) states[i].g = states[i].k = 0.0;
    return;
  }
  RunStateVariableSections(s, sections.GetPrepared(), sections.GetFormCount(), states, count, x, y, n);
}

void YFilterCascade::ProcessMeasuredTwo(YFilterSectionState* const* states, const std::int32_t* stateCounts,
                                        const float* const* x, float* const* y, std::int32_t n) {
  if (n <= 0) return;
  // Where one channel's samples are the other's, or a channel's memories are short, each runs as
  // Process runs it alone.
  const bool apart = y[0] != y[1] && x[0] != y[1] && x[1] != y[0];
  if (!apart || count == 0 || stateCounts[0] < count || stateCounts[1] < count) {
    for (int c = 0; c < 2; ++c) Process(states[c], stateCounts[c], x[c], y[c], n, 0.0);
    return;
  }
  for (int c = 0; c < 2; ++c) MarkOutside(states[c], count, stateCounts[c]);
  RunStateVariableSectionsTwoSingle(sections.GetItems(), sections.GetPrepared(), sections.GetFormCount(), states,
                                    count, x, y, n);
}

void YFilterCascade::RunSections(const YFilterSectionDesign* sections, YFilterSectionState* states, std::int32_t count,
                                 const float* x, float* y, std::int32_t n) {
  if (n <= 0) return;
  RunStateVariableSections(sections, nullptr, 0, states, count, x, y, n);
}

namespace {

// The coefficients of a gain section for every factor of the block, as ComputeBiquad makes them
// one at a time: b0, b1, b2, c1 and c2 rows of n values. The peak and the shelves are written out
// so that the loop runs on vectors; their arithmetic is ComputeBiquad's, operation for operation.
void ComputeCoefficientRows(YFilterSectionDesign& section, const double* factors, std::int32_t n, double* rows) {
  double* b0 = rows;
  double* b1 = rows + n;
  double* b2 = rows + 2 * n;
  double* c1 = rows + 3 * n;
  double* c2 = rows + 4 * n;
  const double c = section.cosW0;
  const double al = section.alpha;
  switch (section.type) {
    case YFilterSection::Peak:
      for (std::int32_t j = 0; j < n; ++j) {
        const double a = factors[j];
        const double r = 1.0 / (1.0 + al / a);
        b0[j] = (1.0 + al * a) * r;
        b1[j] = (-2.0 * c) * r;
        b2[j] = (1.0 - al * a) * r;
        c1[j] = (2.0 * c) * r;
        c2[j] = (-(1.0 - al / a)) * r;
      }
      break;
    case YFilterSection::LowShelf:
      for (std::int32_t j = 0; j < n; ++j) {
        const double a = factors[j];
        const double root = 2.0 * std::sqrt(a) * al;
        const double r = 1.0 / ((a + 1.0) + (a - 1.0) * c + root);
        b0[j] = (a * ((a + 1.0) - (a - 1.0) * c + root)) * r;
        b1[j] = (2.0 * a * ((a - 1.0) - (a + 1.0) * c)) * r;
        b2[j] = (a * ((a + 1.0) - (a - 1.0) * c - root)) * r;
        c1[j] = (2.0 * ((a - 1.0) + (a + 1.0) * c)) * r;
        c2[j] = (-((a + 1.0) + (a - 1.0) * c - root)) * r;
      }
      break;
    case YFilterSection::HighShelf:
      for (std::int32_t j = 0; j < n; ++j) {
        const double a = factors[j];
        const double root = 2.0 * std::sqrt(a) * al;
        const double r = 1.0 / ((a + 1.0) - (a - 1.0) * c + root);
        b0[j] = (a * ((a + 1.0) + (a - 1.0) * c + root)) * r;
        b1[j] = (-2.0 * a * ((a - 1.0) + (a + 1.0) * c)) * r;
        b2[j] = (a * ((a + 1.0) + (a - 1.0) * c - root)) * r;
        c1[j] = (-2.0 * ((a - 1.0) - (a + 1.0) * c)) * r;
        c2[j] = (-((a + 1.0) - (a - 1.0) * c - root)) * r;
      }
      break;
    default:
      for (std::int32_t j = 0; j < n; ++j) {
        section.ComputeBiquad(factors[j]);
        b0[j] = section.b0;
        b1[j] = section.b1;
        b2[j] = section.b2;
        c1[j] = section.c1;
        c2[j] = section.c2;
      }
      break;
  }
  // The section holds the block's last coefficients, as after a run sample by sample.
  section.ComputeBiquad(factors[n - 1]);
}

// The state-variable form of a gain section for every factor of the block: rows of n values of
// the form's six factors (transition band by band, input by difference, low by difference,
// direct, output by band, output by low). The peak and the shelves are made in closed form in
// vector lanes (StateVariableGainRows); other types from each sample's direct form, as
// MakeStateVariableForm builds it. A sample whose design has no stable form passes its input, its
// band level resting and its low level held.
void ComputeStateVariableRows(YFilterSectionDesign& section, const double* factors, std::int32_t n, double* rows) {
  if (SimdKernelTable::Get<KernelSlot::StateVariableGainRows>()(&section, factors, n, rows) == 0) {
    for (std::int32_t j = 0; j < n; ++j) {
      section.ComputeBiquad(factors[j]);
      StateVariableForm form;
      const bool stable = MakeStateVariableForm(section, form);
      rows[j] = stable ? form.transition[0][0] : 0.0;
      rows[n + j] = stable ? form.input[0] : 0.0;
      rows[2 * n + j] = stable ? form.input[1] : 0.0;
      rows[3 * n + j] = stable ? form.direct : 1.0;
      rows[4 * n + j] = stable ? form.output[0] : 0.0;
      rows[5 * n + j] = stable ? form.output[1] : 0.0;
    }
  }
  // The section holds the block's last coefficients, as after a run sample by sample.
  section.ComputeBiquad(factors[n - 1]);
}

// Whether a still section's pair of channels runs in float lanes: float keeps the band's output
// within 1e-4 dB of double (5e-5 dB at most at these edges, in the dynamic cascade's test) from
// 40 Hz to 20 kHz at 48 kHz, in proportion at other rates, while the band's gain is within
// ±24 dB. A lower centre or a deeper band leaves the output further below the levels the memory
// holds than float resolves.
bool PairRunsInFloat(const YFilterSectionDesign& section, float gain) {
  constexpr double LowestW0 = 2.0 * M_PI * 40.0 / 48000.0;
  constexpr double HighestW0 = 2.0 * M_PI * 20000.0 / 48000.0;
  return section.w0 >= LowestW0 && section.w0 <= HighestW0 && std::fabs(gain) <= 24.0f;
}

// One channel through a section whose coefficients change at every sample, with the analog stage; the
// record then holds a direct form's memory, with no integrator gain.
void RunSection(const double* rows, std::int32_t n, YFilterSectionState& m, float* x, double amount) {
  const double* b0 = rows;
  const double* b1 = rows + n;
  const double* b2 = rows + 2 * n;
  const double* c1 = rows + 3 * n;
  const double* c2 = rows + 4 * n;
  double x1 = m.x1;
  double x2 = m.x2;
  double y1 = m.y1;
  double y2 = m.y2;
  for (std::int32_t j = 0; j < n; ++j) {
    const double in = section::Finite(x[j]);
    // The stored feedback coefficients are added, as every section kernel runs them.
    const double v = section::Limit(b0[j] * in + b1[j] * x1 + b2[j] * x2 + c1[j] * y1 + c2[j] * y2);
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = v + (Saturate(v) - v) * amount;
    x[j] = static_cast<float>(v);
  }
  m = {y1, x1, y2, x2};
}

// Two channels through the same changing coefficients with the analog stage, side by side: the
// same arithmetic as RunSection on each, with the two feedback chains interleaved so that neither
// waits on the other.
void RunSectionTwoChannels(const double* rows, std::int32_t n, YFilterSectionState& m, YFilterSectionState& o, float* x,
                           float* z, double amount) {
  const double* b0 = rows;
  const double* b1 = rows + n;
  const double* b2 = rows + 2 * n;
  const double* c1 = rows + 3 * n;
  const double* c2 = rows + 4 * n;
  double x1 = m.x1, x2 = m.x2, y1 = m.y1, y2 = m.y2;
  double z1 = o.x1, z2 = o.x2, w1 = o.y1, w2 = o.y2;
  for (std::int32_t j = 0; j < n; ++j) {
    const double in = section::Finite(x[j]);
    const double other = section::Finite(z[j]);
    const double v = section::Limit(b0[j] * in + b1[j] * x1 + b2[j] * x2 + c1[j] * y1 + c2[j] * y2);
    const double u = section::Limit(b0[j] * other + b1[j] * z1 + b2[j] * z2 + c1[j] * w1 + c2[j] * w2);
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = v + (Saturate(v) - v) * amount;
    z2 = z1;
    z1 = other;
    w2 = w1;
    w1 = u + (Saturate(u) - u) * amount;
    x[j] = static_cast<float>(v);
    z[j] = static_cast<float>(u);
  }
  m = {y1, x1, y2, x2};
  o = {w1, z1, w2, z2};
}

}  // namespace

void YFilterCascade::SetExactGainFactors(bool exact) { exactGainFactors.store(exact, std::memory_order_relaxed); }

void YFilterCascade::ProcessDynamic(YFilterSectionState* const* states, const std::int32_t* stateCounts,
                                    float* const* channels, std::int32_t channelCount, std::int32_t n,
                                    const float* gain, double* rows, double analogAmount) {
  if (n <= 0 || count == 0) return;
  for (std::int32_t c = 0; c < channelCount; ++c) {
    if (stateCounts[c] < count) return;
  }
  for (std::int32_t c = 0; c < channelCount; ++c) MarkOutside(states[c], count, stateCounts[c]);
  // Without a design step since the last block only the band's gain moved, which the sections
  // follow across a block's start as they do within a block, so that where the host cuts its
  // blocks does not change the output; after an edit of the band they carry their memories over.
  const bool sameDesign = ranSinceDesign.ran;
  ranSinceDesign.ran = true;
  YFilterSectionDesign* s = sections.GetItems();
  YPreparedSection* prepared = sections.GetPrepared();
  const std::int32_t forms = sections.GetFormCount();
  const double* w = weights.GetItems();
  const bool analog = analogAmount >= AnalogThreshold;
  auto* const stateVariableTwo = SimdKernelTable::Get<KernelSlot::StateVariableRowsProcessTwoFloat>();
  auto* const gainTwo = SimdKernelTable::Get<KernelSlot::StateVariableGainProcessTwoFloat>();
  // The factors held in double and the coefficients made from them in double: a low section's
  // coefficients are too sensitive for float arithmetic.
  double* factors = rows + 6 * n;
  bool factorsMade = false;
  double factorsScale = 0.0;
  // A gain that holds still over the block (a band below its threshold) gives every sample the
  // same factor and the same coefficients: they are computed once, by the same arithmetic, and
  // repeated. Sections of one weight share their factors.
  const bool still = HoldsStill(gain, n);
  // A still block reads only the first factor.
  const std::int32_t computed = still ? 1 : n;
  for (std::int32_t i = 0; i < count; ++i) {
    YFilterSectionDesign& section = s[i];
    if (!YFilterSection::CarriesGain(section.type)) {
      for (std::int32_t c = 0; c < channelCount; ++c) {
        if (analog) {
          SimdKernelTable::Get<KernelSlot::SectionProcessFloat>()(&section, &states[c][i], channels[c], channels[c], n);
          states[c][i].g = states[c][i].k = 0.0;
        } else {
          RunStateVariable(section, states[c][i], channels[c], channels[c], n, FormOf(prepared, forms, i));
        }
      }
      continue;
    }
    if (w[i] != 0.0) {
      const double scale = w[i] * 0.5 * kNepersPerDecibel;
      if (!factorsMade || scale != factorsScale) {
        GainFactors(factors, gain, computed, scale);
        factorsScale = scale;
      }
      factorsMade = true;
    } else if (!factorsMade) {
      std::fill(factors, factors + computed, 1.0);
      factorsMade = true;
      factorsScale = 0.0;
    }
    if (!analog) {
      for (std::int32_t c = 0; sameDesign && c < channelCount; ++c) FollowGain(states[c][i]);
      if (still) {
        // The block's one design runs as a static section does, with the same memory: a stereo
        // pair in float lanes, both channels at once, where that stays within 1e-4 dB of double;
        // the others a channel at a time in double.
        section.ComputeBiquad(factors[0]);
        YPreparedSection* form = FormOf(prepared, forms, i);
        // At 0 dB the samples pass as they are while the memories follow them (a pair's with no
        // outputs formed, a single channel's into the rows, unused in a still block), so that a
        // gain that moves away in a later block continues from them as it would within one
        // block, not from rest.
        const bool passes = IsIdentitySection(section);
        auto* const discarded = reinterpret_cast<float*>(rows);
        const auto into = [&](std::int32_t c) { return passes ? discarded : channels[c]; };
        std::int32_t c = 0;
        const bool pairs = PairRunsInFloat(section, gain[0]);
        for (; pairs && c + 2 <= channelCount && channels[c] != channels[c + 1]; c += 2) {
          const float* const pair[2] = {channels[c], channels[c + 1]};
          float* const outputs[2] = {channels[c], channels[c + 1]};
          RunMemoriesTwoSingle(section, states[c][i], states[c + 1][i], pair, passes ? nullptr : outputs, n, form);
        }
        for (; c < channelCount; ++c) RunMemory(section, states[c][i], channels[c], into(c), n, form);
        continue;
      }
      for (std::int32_t c = 0; c < channelCount; ++c) Join(states[c][i], channels[c][0]);
      // The peak and the shelves make their factors inside the kernel as it runs (which writes
      // nothing for other types); other types through rows made first.
      bool rowsMade = false;
      const auto run = [&](YFilterSectionState* first, YFilterSectionState* second, float* a, float* b) {
        if (!rowsMade && gainTwo(&section, factors, n, first, second, a, b) != 0) return;
        if (!rowsMade) ComputeStateVariableRows(section, factors, n, rows);
        rowsMade = true;
        stateVariableTwo(rows, n, first, second, a, b);
      };
      std::int32_t c = 0;
      for (; c + 2 <= channelCount && channels[c] != channels[c + 1]; c += 2) {
        run(&states[c][i], &states[c + 1][i], channels[c], channels[c + 1]);
      }
      // A channel on its own runs in both lanes of the kernel, so it hears what it would beside
      // another channel whatever the build's arithmetic; the second lane's record is a copy.
      for (; c < channelCount; ++c) {
        YFilterSectionState copy = states[c][i];
        run(&states[c][i], &copy, channels[c], channels[c]);
      }
      // The section holds the block's last coefficients, as after a run sample by sample.
      if (!rowsMade) section.ComputeBiquad(factors[n - 1]);
      continue;
    }
    // The analog stage saturates a direct form's stored outputs, which bounds that memory too.
    if (still) {
      ComputeCoefficientRows(section, factors, 1, rows);
      const double row[5] = {rows[0], rows[1], rows[2], rows[3], rows[4]};
      for (int r = 0; r < 5; ++r) std::fill(rows + r * n, rows + (r + 1) * n, row[r]);
    } else {
      ComputeCoefficientRows(section, factors, n, rows);
    }
    std::int32_t c = 0;
    for (; c + 2 <= channelCount && channels[c] != channels[c + 1]; c += 2) {
      RunSectionTwoChannels(rows, n, states[c][i], states[c + 1][i], channels[c], channels[c + 1], analogAmount);
    }
    for (; c < channelCount; ++c) RunSection(rows, n, states[c][i], channels[c], analogAmount);
  }
}
