#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/threads/RelaxedAccess.h"
#include "gui/styles/StyleVocabulary.h"

class YDrawer;
class YLevelBar;

// One band set of a level bar. Its start and end are read from their links at the start of each
// paint, so they may point at levels the audio thread writes (read relaxed atomic); without a
// link the record's own value is used.
class YLevelBarRecord {
 public:
  virtual ~YLevelBarRecord() = default;
  virtual void Paint(YLevelBar& bar, YDrawer& drawer) = 0;
  void TakeValues() {
    Start = StartLink != nullptr ? RelaxedLoad(*StartLink) : OwnStart;
    End = EndLink != nullptr ? RelaxedLoad(*EndLink) : OwnEnd;
  }

  // Disabled records are neither refreshed nor painted.
  std::uint8_t Enabled = 1;
  double Start = 0.0;
  double End = 0.0;
  const double* StartLink = nullptr;
  const double* EndLink = nullptr;
  double OwnStart = 0.0;
  double OwnEnd = 0.0;

 protected:
  // The colour of a band: index 1 the bar's level colour, others the style colour; a tint with
  // alpha T replaces the colour channels and scales the alpha by (T + 1) / 256.
  static std::uint32_t BandColor(YLevelBar& bar, YDrawer& drawer, std::int32_t index, std::uint32_t tint);
};

// Bands of colour split at rising thresholds: the first band up to the first threshold, each
// next one from its threshold on. By default the thresholds split the range evenly, the last band
// has the style colour 2 and the others the bar's level colour.
template <std::size_t N>
class YBandedBarRecord : public YLevelBarRecord {
  static_assert(N >= 2, "one band needs no threshold");

 public:
  struct Band {
    std::int32_t ColorIndex = style::kColorShape;
    std::uint32_t Tint = 0x00FFFFFF;
  };

  YBandedBarRecord() {
    Bands[N - 1].ColorIndex = 2;
    for (std::size_t i = 0; i + 1 < N; ++i) Thresholds[i] = static_cast<double>(i + 1) / N;
  }
  void Paint(YLevelBar& bar, YDrawer& drawer) override;

  std::array<Band, N> Bands{};
  std::array<double, N - 1> Thresholds{};
};

extern template class YBandedBarRecord<2>;
extern template class YBandedBarRecord<3>;
using YTwoColorBarRecord = YBandedBarRecord<2>;
using YThreeColorBarRecord = YBandedBarRecord<3>;
