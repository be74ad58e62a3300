#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/display/YDisplayElement.h"

class PellaryBandSet;
class YEqBandLayer;

// What the dynamic bands do to the sound, on the module's graph: from each dynamic band's point a
// bar in its colour to the gain the band reaches now (its gain plus the dynamic gain the last
// block applied, in the graph's dB), ending in a faint copy of the point, so a user sees each
// band's gain move with the level. GUI thread; the gains come from the band filters under a try of the band lock.
class PellaryDynamicGainLayer final : public YDisplayElement {
 public:
  // Changes smaller than this repaint nothing.
  static constexpr float kShownStep = 0.05f;

  PellaryDynamicGainLayer(PellaryBandSet& bands, YEqBandLayer& layer);

  // The dynamic gains the last blocks applied, one per band (0 for a static band); true when one
  // moved by kShownStep or more since the last read that changed them. A busy band lock keeps
  // the gains read last and gives false.
  bool ReadGains();
  // The dynamic gain shown for the band, dB.
  float GetShownGain(std::int32_t band) const;

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

 private:
  PellaryBandSet& bandSet;
  YEqBandLayer& points;
  std::vector<float> shown;
  std::vector<float> read;
};
