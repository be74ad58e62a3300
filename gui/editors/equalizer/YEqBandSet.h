#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/editors/equalizer/YEqBand.h"
#include "gui/editors/equalizer/YEqBandAccess.h"
#include "storage/store/YStoreContext.h"

#include "foundation/text/YString.h"

// The bands of an equalizer layer in display order, owned, and the ranges that loaded bands are
// held to: X in log10 Hz (20 Hz … 20 kHz unless the owner sets others), Y in dB.
class YEqBandSet : public YEqBandAccess {
 public:
  // Every band as a child "point"; loading replaces the bands and holds them to the ranges.
  void Store(const YStoreContext& context);
  // Saving appends one child of that name per band. Loading (with clear, after deleting every
  // band) appends a band for each child of that name, compared without case; a band whose load
  // fails is dropped and the error passes on, the bands loaded before it stay.
  void StoreBands(const YStoreContext& context, const YString& itemName, bool clear);
  // The bands of a view with a fixed band count as "point" children. Saving replaces the item's
  // children. Loading creates and deletes no band: band i reads the i-th "point" child while both
  // last, the bands the tree lacks are switched off and every X and Y is held to the ranges.
  // Returns the number of bands written or read.
  std::int32_t StoreFixedBands(const YStoreContext& context);

  std::int32_t GetCount() const { return static_cast<std::int32_t>(Bands.size()); }
  YEqBand& operator[](std::int32_t index) { return *Bands[static_cast<std::size_t>(index)]; }
  const YEqBand& operator[](std::int32_t index) const { return *Bands[static_cast<std::size_t>(index)]; }
  YEqBand& Add(std::unique_ptr<YEqBand> band);

  // YEqBandAccess.
  std::int32_t GetBandCount() const override { return GetCount(); }
  YEqBandFields GetBandFields(std::int32_t index) override;
  void ResetBandToDefaults(std::int32_t index) override { (*this)[index].ResetToDefaults(); }
  void GetBandRanges(double& minX, double& maxX, double& minY, double& maxY) const override;

  std::vector<std::unique_ptr<YEqBand>> Bands;
  double MinX = 1.3010299956639813;
  double MaxX = 4.301029995663981;
  double MinY = -24.0;
  double MaxY = 24.0;
};
