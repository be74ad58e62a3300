#pragma once

#include <cstdint>

#include "gui/editors/equalizer/YEqResponseView.h"
#include "modulation/modulators/YEqualizerBand.h"
#include "modulation/modulators/YEqualizerBandModel.h"

class YEqualizer;

// The band model of an equalizer band set over an equalizer view: the view's bands, their host
// parameters and their "point" list. Each band designs one section of the band set from its
// applied values; an owner with further sections per band designs them in its own CommitBand.
//
// Threads: the set-up, the resets and the stores run on the thread that owns the settings;
// CommitBand and UpdateCurve also on the audio thread, which only reads the bands.
class YEqBandModel : public YEqualizerBandModel {
 public:
  // Band sets that own their model (the followers' side-chain equalizers) get this one.
  static void InstallAsEqualizerFactory();


  // Once: the view's band count (1 … 32, else "Index out of range." and nothing changes) and one
  // parameter set per band. Later calls change nothing.
  void CreateBandParameters(YEqualizer& equalizer, std::int32_t bandCount) override;
  // Index 0 resets the view's bands (the default layout with flag set, or when the count
  // changed; otherwise they keep their values), and binds their parameters. Every index then
  // designs its band's section.
  void ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) override;
  // Designs the section of band index from its applied values; a band that is off, muted, of a
  // type the bands do not offer or not finite passes the signal unchanged.
  void CommitBand(YEqualizer& equalizer, std::int32_t index) override;
  // The bands as "point" children (YEqBandSet::StoreFixedBands). Loading turns off the bands the
  // tree lacks, holds X and Y to the view's ranges and a type the Type parameter does not offer
  // to Peak, then the applied values follow.
  void StoreGraph(const YStoreContext& context, YEqualizer& equalizer) override;
  // The areas are the owner's to store.
  void StoreAreas(const YStoreContext&, YEqualizer&) override {}
  // Designs every band's section.
  void UpdateCurve(YEqualizer& equalizer) override;

  // Every band's applied values take its set ones.
  void RefreshProcessingValues();

  std::int32_t GetBandCount() const { return View.BandLayer.Bands.GetCount(); }
  YEqBand& GetBand(std::int32_t index) { return View.BandLayer.Bands[index]; }
  YEqBandParameters& GetParameters(std::int32_t index) { return View.BandParameters[index]; }

  YEqResponseView View;

  // Whether a band designs sections: on, not muted, of a type the bands offer and with finite
  // applied values (each read once, as the host writes them meanwhile).
  static bool IsDesignable(const YEqBand& band);
  static bool IsFinite(const YFilterSectionDesign& section);
  // The band filters nothing and runs on neither side.
  static void MakePassThrough(YEqualizerBand& band);
};
