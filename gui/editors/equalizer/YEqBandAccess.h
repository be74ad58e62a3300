#pragma once

#include <cstdint>

class YBitmap;

// The fields of one band that the band layer shows and edits, as places in the band's own record.
struct YEqBandFields {
  bool* Selected = nullptr;
  double* X = nullptr;
  double* Y = nullptr;
  bool* Enabled = nullptr;
  double* Width = nullptr;
  std::int32_t Type = 0;
  bool DynamicsOn = false;
  double* DynamicGain = nullptr;
  // Drawn for the band's point when set; not owned.
  const YBitmap* Image = nullptr;
};

// How the band layer reaches the bands it shows, so that one painting and editing engine serves
// the editor's own band set and the bands of a dynamic-equalizer module alike. GUI thread; the
// owner's lock (the layer's data lock) guards the fields.
class YEqBandAccess {
 public:
  virtual std::int32_t GetBandCount() const = 0;
  virtual YEqBandFields GetBandFields(std::int32_t index) = 0;
  // Type Peak, the default width, both channels, no mute, default harmonics; position, order and
  // dynamics stay.
  virtual void ResetBandToDefaults(std::int32_t index) = 0;
  // X in log10 Hz, Y in dB.
  virtual void GetBandRanges(double& minX, double& maxX, double& minY, double& maxY) const = 0;

  // Every band's X and Y into the ranges, the upper bound first.
  void ClampBands();

 protected:
  ~YEqBandAccess() = default;
};
