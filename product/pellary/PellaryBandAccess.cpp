/*
 * Gives the band layer direct access to the bands of a list it only references. Edits go through
 * the pointers GetBandFields hands out and land in the band itself, while the section type and the
 * dynamics switch are copies taken at the call. Those copies do not follow later changes, so the
 * fields have to be fetched again after one.
 */
#include "product/pellary/PellaryBandAccess.h"

#include "dsp/filters/YFilterSectionDesign.h"
#include "product/pellary/PellaryBandList.h"

std::int32_t PellaryBandAccess::GetSectionType(std::int32_t bandType) {
  using Design = YFilterSectionDesign;
  switch (static_cast<PellaryBandType>(bandType)) {
    case PellaryBandType::PeakAnalog:
      return Design::PeakAnalog;
    case PellaryBandType::LowShelfHO:
    case PellaryBandType::LowShelf:
    case PellaryBandType::LowSlope:
      return Design::LowShelf;
    case PellaryBandType::HighShelfHO:
    case PellaryBandType::HighShelf:
    case PellaryBandType::HighSlope:
      return Design::HighShelf;
    case PellaryBandType::BandPass:
      return Design::BandPass;
    case PellaryBandType::Notch:
      return Design::Notch;
    case PellaryBandType::LowPass:
      return Design::LowPass;
    case PellaryBandType::HighPass:
      return Design::HighPass;
    case PellaryBandType::AllPass:
      return Design::AllPass;
    // With this default the compiler does not report a band type that lacks a case; a new type
    // gets peak handles until it is given one.
    default:
      return Design::Peak;
  }
}

std::int32_t PellaryBandAccess::GetBandCount() const { return list.Bands.GetCount(); }

YEqBandFields PellaryBandAccess::GetBandFields(std::int32_t index) {
  PellaryBand& band = *list.Bands[index];
  YEqBandFields fields;
  fields.Selected = &band.Selected;
  // Writing through X, Y, Width or DynamicGain does not run RefreshProcessingValues, so the band's
  // processing values do not move by that write alone.
  fields.X = &band.X;
  fields.Y = &band.Y;
  fields.Enabled = &band.Enabled;
  fields.Width = &band.Width;
  fields.Type = GetSectionType(static_cast<std::int32_t>(band.Type));
  fields.DynamicsOn = band.Dynamics.Enabled;
  fields.DynamicGain = &band.Dynamics.Depth;
  // The module has no marker images: every band is a filled circle in its colour.
  fields.Image = nullptr;
  return fields;
}

void PellaryBandAccess::ResetBandToDefaults(std::int32_t index) { list.Bands[index]->ResetToDefaults(); }

void PellaryBandAccess::GetBandRanges(double& minX, double& maxX, double& minY, double& maxY) const {
  minX = list.MinX, maxX = list.MaxX, minY = list.MinY, maxY = list.MaxY;
}
