#pragma once

#include <cstdint>

#include "product/pellary/PellaryLayoutNeeds.h"
#include "product/pellary/YBandDetectorList.h"
#include "product/pellary/YEqBandFilterList.h"
#include "product/pellary/YValueArrayList.h"

class PellaryBand;

// The band filters of the dynamic equalizer with what they are built from: the filter records, the
// per-filter gain tables and level detectors at the same indexes, and the module's values that
// shape every band. The module's band set owns one and fills it band by band under its processing
// lock: it sets FilterCount to 0, then calls BuildBand for each band that takes part.
class PellaryBandFilterSet {
 public:
  // Appends the filters of one band at FilterCount and advances it: the band's own filter and one
  // per enabled harmonic, or a single listening filter while a band is listened to. Returns whether
  // the band is dynamic (its kind carries gain and its depth is not 0). A gain-carrying band
  // without gain or depth gets no filter unless the module listens. dryWet scales gain and depth.
  bool BuildBand(PellaryBand& band, float dryWet);

  // Storage for every layout within the needs, at ChannelCount and SampleRate: filter records,
  // detectors and gain tables, each filter's own storage. What is in use stays.
  void Reserve(const PellaryLayoutNeeds& needs);

  // The storage step's two halves. Off the processing lock, while no design runs (the band lock is
  // held): room gets what this set lacks for the needs, detectors and gain tables, and with
  // recordsShort or FormsShort a whole new set of filter records reserved for them, each in use
  // with the prepared forms of the filter designed there. Under the processing lock: the filter records are exchanged with the room's (SwapFilters, each
  // keeping its transient detector's state), and the detectors and gain tables the room made join
  // these; nothing is allocated or freed, the room frees what it got back.
  void PrepareRoom(const PellaryLayoutNeeds& needs, bool recordsShort, PellaryBandFilterSet& room) const;
  void TakeRoom(PellaryBandFilterSet& room);
  // Exchanges the filter records with room's when room made new ones, the first ones' transient
  // state staying with the records in use; doing it twice undoes it. True when it exchanged.
  bool SwapFilters(PellaryBandFilterSet& room) noexcept;

  // Listening to a band or a frequency region; the builder plays only the listened band while the
  // band index is 0 or above.
  bool IsListening() const { return (ListenBand || ListenRegion) && ListenedBand >= 0; }

  // "Nonlinear gain", 0 to 1: how much small gains are flattened.
  float NonlinearGain = 0.0f;
  // The factor of the "Shift" parameter on every band frequency.
  double FrequencyFactor = 1.0;
  double SampleRate = 44100.0;
  std::int32_t ChannelCount = 2;
  bool ListenBand = false;
  bool ListenRegion = false;
  std::int32_t ListenedBand = -1;
  // Set by the processing once the tables hold the filters' current gains: dynamic filters are
  // then designed at them, so a rebuild does not jump back to the static gain.
  bool GainTablesValid = false;

  // Whether a build may make records and sections (off the audio thread); without it a band that
  // needs more than the records hold builds fewer filters and sets RoomShort.
  bool MayGrow = true;
  bool RoomShort = false;
  // Set by a build without MayGrow when a filter keeps fewer prepared forms than its band type
  // can use (a band switched to a steeper type, or moved to another filter's records): its
  // sections run correctly, only slower, until the storage step gives it its own. Also when a
  // filter whose band's gain shape is on has no curve for it: the band runs without the shape
  // until then.
  bool FormsShort = false;

  YEqBandFilterList Filters;
  std::int32_t FilterCount = 0;
  YValueArrayList GainTables;
  YBandDetectorList Detectors;

 private:
  // The band's gain or depth after the nonlinear gain curve, times dryWet.
  double InterpretGain(double gain, float dryWet) const;
  // After a filter's design: its forms made when the build may grow, else FormsShort when short.
  void KeepForms(YEqBandFilter& filter);
};
