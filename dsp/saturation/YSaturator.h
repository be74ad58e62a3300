#pragma once

#include <cstdint>

#include "dsp/kernels/KernelSignatures.h"

// The channel memory of the anti-aliased form; the owner zeroes it when it resets.
struct YSaturatorState {
  double previousInput = 0.0;           // scaled input u[n−1]
  double previousAntiderivative = 0.0;  // F(u[n−1])
  double previousValue = 0.0;           // returned again when two inputs coincide
};

// A memoryless soft saturator of one of nine curve kinds, with a knee that the amount moves up the
// input range, optional level normalisation, a wet mix and an even-order term:
//   output = x + mix × (shaped − x + evenFactor × e²).
// Setup chooses the functions once per change of its settings; processing only calls them. The
// owner keeps one record per channel or band, writes mix and evenFactor directly, and keeps the
// state of the anti-aliased form. Kinds 7 and 8 fold the input above 1 back into the curve;
// any kind outside 0 to 8 passes the signal through.
class YSaturator {
 public:
  using SampleFunction = float(const YSaturator* saturator, YSaturatorState* state, float x);

  // Does nothing when kind, the anti-aliased choice, normalise and the amount (within 1e-10) are
  // those of the last Setup; a record that was never set up is always configured.
  void Setup(std::int32_t kind, double amount, bool normalise, bool allowAntiAliasing);

  // With a mix step below 1e-10 the whole block goes through the block kernel at mixStart;
  // otherwise each sample gets its own mix, mixStart + i × mixStep.
  void ProcessRamp(YSaturatorState* state, const float* input, float* output, int count, double mixStart,
                   double mixStep);

  float mix = 0.0f;
  float amount = 0.0f;
  float evenFactor = 0.0f;
  std::int32_t kind = 0;
  std::uint8_t antiAliased = 0;
  std::uint8_t normalise = 0;
  float ceilingValue = 0.0f;  // the curve at input 1 − amount
  float gain = 0.0f;
  float top = 0.0f;  // the output magnitude for |x| ≥ 1
  float driveFactor = 0.0f;
  float scale = 0.0f;
  float limitedDrive = 0.0f;  // the fold scale: the drive limited to 100000
  SampleFunction* perSampleFunction = nullptr;  // the anti-aliased form, or the plain curve
  SampleFunction* sampleFunction = nullptr;     // what ProcessRamp runs per sample
  SaturationKernel* blockKernel = nullptr;      // the same per block, from the kernel selector
};
