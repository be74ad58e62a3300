#include "dsp/saturation/YSaturator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/SaturationAntialiasing.h"
#include "dsp/saturation/SaturatorCurves.h"

namespace {

float PassThroughSample(const YSaturator*, YSaturatorState*, float x) { return x; }

void CopyBlock(const YSaturator*, YSaturatorState*, const float* input, float* output, int count) {
  if (count > 0 && input != output) std::memmove(output, input, static_cast<std::size_t>(count) * sizeof(float));
}

}  // namespace

void YSaturator::Setup(std::int32_t newKind, double newAmount, bool newNormalise, bool allowAntiAliasing) {
  const bool known = newKind >= 0 && newKind <= 8;
  const bool driven = newAmount > 1e-8;
  const bool newAntiAliased = !driven && IsSaturationAntialiasingOn() && allowAntiAliasing && known && newKind < 7;
  // A record that was never set up has no kernel yet, whatever its other fields say.
  if (blockKernel != nullptr && newKind == kind && newAntiAliased == (antiAliased != 0) &&
      newNormalise == (normalise != 0) && std::fabs(amount - static_cast<float>(newAmount)) < 1e-10f) {
    return;
  }
  kind = newKind;
  amount = static_cast<float>(newAmount);
  antiAliased = newAntiAliased;
  normalise = newNormalise;

  // At an amount of 1 or more the drive falls back to 1 while the scale tends to 0: the curve
  // becomes linear below 1, with the top value above.
  float drive = 1.0f;
  if (driven) drive = newAmount >= 0.9999999999 ? 1.0f : static_cast<float>(1.0 / (1.0 - newAmount));
  limitedDrive = std::min(drive, 100000.0f);
  const float headroom = driven ? static_cast<float>(1.0 - newAmount) : 1.0f;

  if (!known) {
    driveFactor = drive;
    scale = headroom;
    ceilingValue = gain = top = 1.0f;
    perSampleFunction = sampleFunction = &PassThroughSample;
    blockKernel = &CopyBlock;
    return;
  }

  using namespace saturation;
  const int group = GroupOfKind(kind);
  const bool folded = kind >= 7;
  driveFactor = drive * GroupFactors[group].drive;
  scale = headroom * GroupFactors[group].scale;

  YSaturator::SampleFunction* const* samples = SampleGroups[group];
  const int form = FormOf(newAntiAliased, driven, folded);
  perSampleFunction = newAntiAliased ? samples[AntiAliasedForm] : samples[FormOf(false, false, folded)];
  sampleFunction = samples[form];
  blockKernel = SimdKernelTable::Get<KernelSlot::SaturationKernelSelector>()(newAntiAliased, driven, folded, kind);

  ceilingValue = GroupShapes[group](1.0f - amount, driveFactor, scale);
  gain = 1.0f;
  top = 1.0f;
  if (newNormalise) {
    gain = 1.0f / (ceilingValue + amount);
    if (newAntiAliased) gain *= scale;
  } else {
    // The knee form reaches ceiling + amount just below 1; holding that above 1 keeps the curve
    // continuous (the plain form has no amount to add).
    top = driven ? ceilingValue + amount : ceilingValue;
  }
}

void YSaturator::ProcessRamp(YSaturatorState* state, const float* input, float* output, int count, double mixStart,
                             double mixStep) {
  // A record that was never set up passes the block through rather than calling nothing.
  if (blockKernel == nullptr) {
    CopyBlock(this, state, input, output, count);
    return;
  }
  if (std::fabs(mixStep) < 1e-10) {
    mix = static_cast<float>(mixStart);
    blockKernel(this, state, input, output, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    mix = static_cast<float>(mixStart + i * mixStep);
    output[i] = sampleFunction(this, state, input[i]);
  }
}
