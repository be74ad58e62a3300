#pragma once

#include <cstdint>

// The shapes of the nine window types. They are computed by the DSP layer, which installs its
// implementation at load; the window table itself, with its sizing and sums, lives here so that
// the foundation can keep its cache check beside it.
class YSignalWindowShapes {
 public:
  static constexpr std::int32_t kTypeCount = 9;

  virtual ~YSignalWindowShapes() = default;
  // Writes `length` (at least 1) values of window type 0 to 8; kaiserAttenuation (dB) shapes type 8.
  virtual void Fill(float* values, std::int32_t length, std::int32_t type, double kaiserAttenuation) const = 0;
};

// Installs the shapes every window is generated with (null removes them). The object must
// outlive every later generation.
void InstallSignalWindowShapes(const YSignalWindowShapes* shapes);
