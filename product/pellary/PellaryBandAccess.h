#pragma once

#include <cstdint>

#include "gui/editors/equalizer/YEqBandAccess.h"

class PellaryBandList;

// The module's bands as the band layer reaches them: the fields of each band of the list, its
// type as the section type the layer's handles follow, and the list's ranges. GUI thread, under
// the response view's lock like every change of the bands.
class PellaryBandAccess final : public YEqBandAccess {
 public:
  explicit PellaryBandAccess(PellaryBandList& bands) : list(bands) {}

  // The section type whose width and gain handles match the band type: shelves and slopes as the
  // shelf of their side, band shelves as a peak; an unknown type as a peak.
  static std::int32_t GetSectionType(std::int32_t bandType);

  std::int32_t GetBandCount() const override;
  YEqBandFields GetBandFields(std::int32_t index) override;
  void ResetBandToDefaults(std::int32_t index) override;
  void GetBandRanges(double& minX, double& maxX, double& minY, double& maxY) const override;

 private:
  PellaryBandList& list;
};
