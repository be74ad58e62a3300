#pragma once

#include <cstdint>

// A band an auto-equalizer engine places (PellaryBand, YEqBand): back to every default, then
// enabled and unselected at the point, with the type, width and order given, its processing
// values following at once.
template <class Band, class Type>
void PlaceAutoEqBand(Band& band, Type type, double gain, double logFrequency, double width, std::int32_t order) {
  band.ResetToDefaults();
  band.Selected = false;
  band.Enabled = true;
  band.Type = type;
  band.Y = gain;
  band.X = logFrequency;
  band.Width = width;
  band.Order = order;
  band.RefreshProcessingValues();
}
