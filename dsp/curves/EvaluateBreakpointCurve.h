#pragma once

#include <cstdint>

class YEnvelopeCurve;

// outputs[i] = the curve's value at positions[i]: each run of positions that falls into one segment
// is evaluated by one map kernel. NaN positions read the last segment.
void EvaluateBreakpointCurve(const YEnvelopeCurve& curve, float* outputs, const float* positions, std::int32_t count);
