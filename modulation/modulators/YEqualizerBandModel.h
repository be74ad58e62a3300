#pragma once

#include <cstdint>
#include <memory>

struct YStoreContext;
class YEqualizer;

// What a band set needs of the model that edits its bands: their parameters, their stored list and
// display areas, their response curve and the commit of edited values into the bands' sections. The
// equalizer-band layers implement it; a band set without a model keeps its bands as they are.
class YEqualizerBandModel {
 public:
  virtual ~YEqualizerBandModel() = default;

  // Creates the parameters of bandCount bands for the band set.
  virtual void CreateBandParameters(YEqualizer& equalizer, std::int32_t bandCount) = 0;
  // Puts band index back to its defaults; flag as given to YEqualizer::ResetBands.
  virtual void ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) = 0;
  // Copies the band's edited values into its live ones and designs its section.
  virtual void CommitBand(YEqualizer& equalizer, std::int32_t index) = 0;
  // Two-way stores of the band list (child "Graph") and of the display areas (child "Areas").
  virtual void StoreGraph(const YStoreContext& context, YEqualizer& equalizer) = 0;
  virtual void StoreAreas(const YStoreContext& context, YEqualizer& equalizer) = 0;
  // Recomputes the bands and the response curve after the band set changed.
  virtual void UpdateCurve(YEqualizer& equalizer) = 0;
};

// Makes a band model for a band set that owns it. The layer that implements the band models
// installs one when the library starts, before any band set asks.
using YEqualizerBandModelFactory = std::unique_ptr<YEqualizerBandModel> (*)();
// Null removes the factory.
void SetEqualizerBandModelFactory(YEqualizerBandModelFactory factory);
// A new model of the installed factory; null without one.
std::unique_ptr<YEqualizerBandModel> CreateEqualizerBandModel();
