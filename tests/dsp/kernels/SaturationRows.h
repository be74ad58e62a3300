#pragma once

// The saturation settings that every build's comparison of the curve kinds runs, the names of the
// four plain forms in the selector's order, and the inputs of those comparisons.

#include <cmath>
#include <vector>

#include "tests/dsp/kernels/KernelInputs.h"

namespace saturation_rows {

struct SaturationRow {
  int kind;
  double amount;
  float mix;
  float even;
  double tolerance = 2.4e-7;  // relative to the larger of input and output
};

// Every kind with and without drive and the even term. The quotients of kinds 3 and 5 come from an
// estimate and one Newton step; tanh and atan from inline lanes (kinds 4, 6 and 8) where the SSE2
// groups call the library.
inline constexpr SaturationRow Rows[] = {
    {0, 0.0, 1.0f, 0.5f},         {0, 0.0, 0.6f, 0.0f},         {0, 0.3, 1.0f, 0.8f},         {0, 0.9999, 1.0f, 0.5f},
    {1, 0.0, 1.0f, 0.5f},         {1, 0.45, 0.7f, 0.0f},        {1, 0.9999, 1.0f, 0.5f},      {7, 0.2, 1.0f, 0.5f},
    {7, 0.0, 0.8f, 0.0f},         {2, 0.0, 0.5f, 0.8f},         {2, 0.6, 1.0f, 0.5f},         {3, 0.0, 1.0f, 0.5f, 3.6e-7},
    {3, 0.4, 0.8f, 0.0f, 3.6e-7}, {4, 0.0, 1.0f, 0.5f, 3.6e-7}, {4, 0.5, 1.0f, 0.0f, 3.6e-7}, {5, 0.0, 0.7f, 0.8f, 3.6e-7},
    {5, 0.3, 1.0f, 0.5f, 3.6e-7}, {6, 0.0, 1.0f, 0.5f, 6e-7},   {6, 0.6, 0.9f, 0.0f, 6e-7},   {8, 0.2, 1.0f, 0.5f, 6e-7}};

inline constexpr const char* FormNames[] = {"clip", "fold", "knee", "knee fold"};

// Noise with the special values, every fifth sample beyond the clip and fold points.
inline std::vector<float> SaturationInputs(int count) {
  std::vector<float> x = FloatsWithSpecials(count, 17 + count);
  for (int i = 0; i < count; i += 5) x[i] = std::ldexp(x[i], 4);
  return x;
}

}  // namespace saturation_rows
