#pragma once

#include <cstdint>

#include "gui/editors/equalizer/YEqResponseView.h"
#include "modulation/modulators/YEqualizerBandModel.h"

class YEqualizer;

// The band model of an equalizer band set over an equalizer view: the view's bands, their host
// parameters and their "point" list. Each band designs one section of the band set from its
// applied values; an owner bends the design through DesignGain, DesignFrequency and DesignsBands.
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

 protected:
  // The gain a band's section is designed with; as set unless an owner bends it.
  virtual double DesignGain(double gain) const { return gain; }
  // The frequency in Hz a band's section is designed at, from its log10 Hz.
  virtual double DesignFrequency(double logFrequency, double rate) const;
  // False makes every band pass the signal unchanged.
  virtual bool DesignsBands() const { return true; }
  // A frequency in Hz held within 20 Hz and just below half the rate.
  static double HeldFrequency(double hertz, double rate);
};
