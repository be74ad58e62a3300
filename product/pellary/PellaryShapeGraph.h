#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "product/pellary/YEqBandCascades.h"
#include "product/pellary/YValueArrayList.h"

struct EqGraphPoint;

// The response curve of the equalizer: of the whole band set for one channel, or of one band. It
// holds its own copies of the band filters' cascades, gain tables and pass sections, so that it can
// evaluate the response while the module rebuilds its filters. So far it holds only that data;
// painting it belongs to the curve element derived from it.
class PellaryShapeGraph {
 public:
  static constexpr std::int32_t SectionCapacity = 10;

  PellaryShapeGraph() = default;
  PellaryShapeGraph(const PellaryShapeGraph&) = delete;
  PellaryShapeGraph& operator=(const PellaryShapeGraph&) = delete;
  // Releases the copies' cascades before the copies and the gain tables.
  virtual ~PellaryShapeGraph();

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
};
