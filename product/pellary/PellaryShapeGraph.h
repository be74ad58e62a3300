#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "gui/editors/equalizer/YEqShapeSource.h"
#include "product/pellary/YEqBandCascades.h"
#include "product/pellary/YValueArrayList.h"

struct EqGraphPoint;
class PellaryBandSet;

// The dynamic equalizer's response as a curve source: of the whole band set for one channel, or of
// one band. It holds its own copies of the band filters' cascades, gain tables and pass sections,
// taken under the band set's Lock, so that it evaluates the response while the module rebuilds
// its filters. The editor's EqShapeCurve draws it.
class PellaryShapeGraph : public YEqShapeSource {
 public:
  static constexpr std::int32_t SectionCapacity = 10;

  PellaryShapeGraph() = default;
  PellaryShapeGraph(const PellaryShapeGraph&) = delete;
  PellaryShapeGraph& operator=(const PellaryShapeGraph&) = delete;
  // Releases the copies' cascades before the copies and the gain tables.
  virtual ~PellaryShapeGraph();

  // GUI thread. When the bands changed, the filters are designed first (UpdateFilters only tries
  // the lock; when it is busy the last filters are shown and the next paint tries again); then the
  // filters the last design built are copied under the band set's Lock. Never the processing
  // lock: the audio thread does not wait for a paint. Without a rate the last snapshot stays, and
  // so does a snapshot of the design in use.
  void TakeSnapshot() override;
  // 0 dB before the first rate. Else 20 log10 of the product of every copied cascade's magnitude and the pass filters', at least
  // −200 dB; −200 dB at and above half the rate; 0 dB for a band without copies.
  double ResponseAt(double log10Frequency) const;
  double LevelAt(double log10Frequency) const override { return ResponseAt(log10Frequency); }
  // The module's curves span −24 … 24 dB.
  void GetLevelRange(double& low, double& high) const override;
  // The band set's design count the last copy was taken at, plus one; 0 before the first.
  std::uint64_t GetSnapshotStamp() const override { return snapshotStamp; }

  // Not owned; set by the band set or the band that holds the graph.
  PellaryBandSet* BandSet = nullptr;
  std::int32_t Channel = 0;
  double SampleRate = 0.0;
  double Nyquist = 0.0;  // log10 of half the sample rate
  // Grows, never shrinks while the graph lives; the first Used were filled by the last snapshot.
  YOwnedPointerArray<YEqBandCascades> Copies;
  std::int32_t Used = 0;
  YValueArrayList GainTables;
  bool HighPassOn = false;
  bool LowPassOn = false;
  bool PassFiltersOn = false;
  YFilterSectionDesign HighPassSections[SectionCapacity];
  std::int32_t HighPassCount = SectionCapacity;
  YFilterSectionDesign LowPassSections[SectionCapacity];
  std::int32_t LowPassCount = SectionCapacity;
  // Not owned; null for the whole band set's curve, else the band that holds the element.
  EqGraphPoint* Band = nullptr;

 private:
  std::uint64_t snapshotStamp = 0;
};
