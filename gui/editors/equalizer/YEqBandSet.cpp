/*
 * Holds the bands of a layer and moves them to and from the settings tree. Store covers the
 * "point" children and holds loaded bands to the ranges, while StoreBands does the reading and
 * writing for a child name of the caller's choice.
 */
#include "gui/editors/equalizer/YEqBandSet.h"

#include <algorithm>

#include "storage/tree/YXMLItem.h"

// The returned reference survives later additions, since the vector moves only the pointers.
YEqBand& YEqBandSet::Add(std::unique_ptr<YEqBand> band) {
  Bands.push_back(std::move(band));
  return *Bands.back();
}

// Position, width and the two flags are handed out as addresses, but the type and DynamicsOn are
// copies. The addresses end with the band, so a load that clears the set makes them stale.
YEqBandFields YEqBandSet::GetBandFields(std::int32_t index) {
  YEqBand& band = (*this)[index];
  YEqBandFields fields;
  fields.Selected = &band.Selected;
  fields.X = &band.X;
  fields.Y = &band.Y;
  fields.Enabled = &band.Enabled;
  fields.Width = &band.Width;
  fields.Type = band.Type;
  fields.DynamicsOn = band.DynamicsPart.Enabled;
  fields.DynamicGain = &band.DynamicsPart.Gain;
  fields.Image = band.PointImage;
  return fields;
}

void YEqBandSet::GetBandRanges(double& minX, double& maxX, double& minY, double& maxY) const {
  minX = MinX, maxX = MaxX, minY = MinY, maxY = MaxY;
}

void YEqBandSet::Store(const YStoreContext& context) {
  StoreBands(context, YString::Literal("point"), true);
  if (!context.IsSaving()) ClampBands();
}

void YEqBandSet::StoreBands(const YStoreContext& context, const YString& itemName, bool clear) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    for (const std::unique_ptr<YEqBand>& band : Bands) band->Store(context.WithItem(item.AddSubItem(itemName)));
    return;
  }
  if (clear) {
    Bands.clear();
    Bands.shrink_to_fit();
  }
  // Children of other names are skipped, and tree order becomes display order.
  for (YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(itemName) != 0) continue;
    auto band = std::make_unique<YEqBand>();
    // A failing band goes with its unique pointer; those before it stay.
    band->Store(context.WithItem(child));
    Bands.push_back(std::move(band));
  }
}
