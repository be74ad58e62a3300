#pragma once

#include <cstdint>

#include "dsp/kernels/CurveRecords.h"
#include "dsp/kernels/KernelSlot.h"

class YFilterSection;
class YFilterSectionDesign;
class YFilterSectionPair;
class YSaturator;
struct YCubicTaps;
struct YFilterSectionPairState;
struct YFilterSectionState;
struct YSaturatorState;
struct YStateVariableState;
struct YStateVariableSteps;

// The argument list of every built slot of the vector-kernel table, from its row in KernelList.h:
// its dispatcher and its body in each instruction-set build have exactly this type. Slots whose
// kernels are not built yet have no signature.

template <KernelSlot Slot>
struct KernelSignature;

template <KernelSlot Slot>
using KernelType = typename KernelSignature<Slot>::Type;

// The two forms of a curve kernel: the curve at start + i × step, or at input[i].
template <typename Curve, typename Sample>
using CurveRampKernel = void(const Curve* curve, Sample* output, double start, double step, int count);
template <typename Curve, typename Sample>
using CurveMapKernel = void(const Curve* curve, Sample* output, const Sample* input, int count);

// The wave-table kernels read a table of 8192 entries with one guard entry before entry 0 and two
// after entry 8191 through its holder, the location that holds the address of entry 0; they read
// the address only when there is a sample to write. A lookup reads the table at phases in cycles,
// a reader along a phase accumulator from start by increment (returning the phase after the
// block), and a mode kernel under one transformation mode, with the parameter of sample i at
// parameters[i >> shift] and cubic interpolation when cubic is set.
using WaveLookupKernel = void(const float* const* holder, float* output, const float* phases, int count);
using WaveReadKernel = double(const float* const* holder, float* output, double start, double increment, int count);
using ModeKernel = void(const float* const* holder, float* output, const float* phases, const float* parameters,
                        int shift, int count, bool cubic);

// A saturation block kernel: the saturator's curve, gain and output formula over a block (input
// may be output), with the channel's state for the anti-aliased form.
using SaturationKernel = void(const YSaturator* saturator, YSaturatorState* state, const float* input,
                              float* output, int count);

#define KERNEL_SIGNATURE(name, ...)            \
  template <>                                  \
  struct KernelSignature<KernelSlot::name> {   \
    using Type = __VA_ARGS__;                  \
  };
#define KERNEL_SLOT(number, name, sse2, atAvx2, atAvx512, ...) \
  KERNEL_IF_BUILT(sse2, KERNEL_SIGNATURE)(name, __VA_ARGS__)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef KERNEL_SIGNATURE
