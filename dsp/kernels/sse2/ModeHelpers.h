#pragma once

#include <cstdint>

// The block helpers that the SSE2 mode kernels of the wave-table generator share: the cubic
// table reads and the phase and output shapers. A wave table holds 8192 entries with one guard
// entry before the first and two after the last, which the generator fills, so every read of an
// index from 0 to 8191 finds its neighbours.
namespace sse2 {

inline constexpr int WaveTableLength = 8192;

// A position between two table entries: the fraction in units of 2^-32, then the entry index.
struct TablePosition {
  std::uint32_t fraction;
  std::int32_t index;
};

// output[i] = the linear interpolation of the table at phase × 8192, the entry index taken modulo
// 8192 so that no phase, whatever its value, reads outside the table. Output may be phases.
void ReadTableLinear(const float* table, float* output, const float* phases, int count);

// output[i] = the Catmull-Rom cubic of the table at phase × 8192, the phase taken modulo 1 (a
// phase that is not finite reads entry 0), so no phase reads outside the table. Output may be
// phases.
void ReadTableCubic(const float* table, float* output, const float* phases, int count);

// output[i] = the cubic between entries k and k + 1 at the position's fraction, for the table
// whose entry before the first beforeFirst points to. The indexes are trusted: each must lie
// within the table. With contiguous, four positions whose indexes run k … k + 3 are read as four
// runs of the table; the values are the same either way.
void ReadTableCubicPairs(const float* beforeFirst, bool contiguous, float* output, const TablePosition* positions,
                         int count);

// The shapers: for sample i the parameter c is parameter[(start + i) >> shift] (parameter[start
// + i] when shift is 0). Output may be the phase buffer. MultiplySinePhase and
// ShapeOutputSignedPower work in place on output, which holds the table samples already; the
// latter does not read the phases.
using ModeShaper = void(const void* context, float* output, const float* phases, const float* parameter, int start,
                        int shift, int count);
ModeShaper ShapePhaseSplit;
ModeShaper ShapePhaseBend;
ModeShaper MultiplySinePhase;
ModeShaper ShapePhaseSCurve;
ModeShaper OffsetPhase;
ModeShaper ShapePhaseSplitFolded;
ModeShaper ShapePhaseBendFolded;
ModeShaper ShapeOutputSignedPower;
ModeShaper QuantisePhase;

}  // namespace sse2
