#pragma once

#include <cstdint>

#include "dsp/curves/YEnvelope.h"
#include "dsp/filters/BandWidth.h"
#include "foundation/containers/YArray.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/YKeywordTable.h"
#include "product/pellary/PellaryDynamicsValues.h"

class PellaryBand;
struct YStoreContext;

// Stored by name in PellaryDynamicsModeKeywords.
enum class PellaryDynamicsMode : std::int32_t {
  FilteredCompensated = 0,
  Filtered = 1,
  EntireSpectrum = 2,
};

// Stored by name in PellaryDynamicsShapeKeywords.
enum class PellaryDynamicsShape : std::int32_t {
  Linear = 0,
  Squared = 1,
  Logarithmic = 2,
};

// "Dynamics.Mode" and "Dynamics.Shape" of an equalizer band, in the order of the enums (the
// spelling and the order belong to the stored form).
extern YKeywordTable<3> PellaryDynamicsModeKeywords;
extern YKeywordTable<3> PellaryDynamicsShapeKeywords;

// The dynamics of one equalizer band: how the band's gain follows a level detector, the channel
// link grid and the gain shape. The module's processing gives the values their meaning; this record
// holds them with their reset values and stores them.
class PellaryBandDynamics : public PellaryDynamicsValues {
 public:
  // One row of floats per channel, one column per channel; up to 2 × 2 needs no heap block.
  using LinkGridRow = YArray<float, 2>;

  // Reset with the default band width.
  PellaryBandDynamics();

  // Every field to its reset value: the gain shape the line from 0 to 1 over fresh points, the
  // link grid 2 × 2 of 1.0, and both side-chain widths the given width.
  void Reset(double width);
  // Exactly rows rows of columns cells each: dropped rows are freed, kept cells keep their values,
  // added cells start at 0 for the caller to fill. A row count of 0 or less empties the grid.
  void ResizeLinkGrid(std::int32_t rows, std::int32_t columns);
  // The two-way store into the band's item; defaultWidth is the default of both side-chain widths.
  // The shift, scale and shape of the gain shape are stored only while it is enabled, the link
  // grid's cells only while the grid is; otherwise loading leaves them as they are.
  void Store(const YStoreContext& context, double defaultWidth);

  bool Enabled = true;
  // Not owned, not stored; the module's filter set-up points it at the band.
  PellaryBand* Band = nullptr;
  YArray<LinkGridRow, 2> LinkGrid;
  bool LinkGridEnabled = false;
  PellaryDynamicsMode Mode = PellaryDynamicsMode::FilteredCompensated;
  PellaryDynamicsShape Shape = PellaryDynamicsShape::Squared;
  bool InputMeasurement = false;
  bool SideChain = false;
  // The side-chain filters: frequencies as the decimal logarithm of Hz, widths as band widths.
  double HighPass = kLogFrequencyLow;
  double HighPassWidth = DefaultBandWidth;
  double LowPass = kLogFrequencyHigh;
  double LowPassWidth = DefaultBandWidth;
  bool BandPassEnabled = false;
  YEnvelope GainShape;
  bool GainShapeEnabled = false;
  double GainShapeShift = 0.0;
  double GainShapeScale = 1.0;
  bool HarmonicsByFundamental = false;

 private:
  void StoreLinkGrid(const YStoreContext& context);
};
