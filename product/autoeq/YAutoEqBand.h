#pragma once

#include <cstdint>

// One band the fitter placed: frequency in Hz, gain in dB, width as Q, band type 0 to 13.
struct YAutoEqBand {
  double frequency = 0.0;
  double gain = 0.0;
  double width = 0.0;
  std::int32_t type = 0;
};
