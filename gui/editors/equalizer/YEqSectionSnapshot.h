#pragma once

#include <cstdint>
#include <vector>

#include "dsp/filters/PassFilter.h"
#include "gui/editors/equalizer/YEqDisplaySection.h"
#include "gui/editors/equalizer/YEqShapeSource.h"

class YEqResponseView;

// The response view's display sections as a curve source: a private copy of the sections of one
// channel (or of one band) and of the pass filters, taken under the view's lock.
class YEqSectionSnapshot : public YEqShapeSource {
 public:
  // Lets the view design first when its bands changed, then copies under its lock. Keeps the last
  // snapshot while the view has no rate; copy records are reused and never shrink.
  void TakeSnapshot() override;
  // −200 dB at and above half the rate (and before any snapshot); a band's own curve without
  // sections is 0 dB.
  double LevelAt(double log10Frequency) const override;
  void GetLevelRange(double& low, double& high) const override;

  // Not owned.
  YEqResponseView* View = nullptr;
  std::int32_t Channel = 0;
  // When set, only this band's sections count (a band's own curve); not owned.
  const YEqBand* SoloBand = nullptr;

  double Rate = 0.0;
  double LogNyquist = 0.0;
  std::vector<YEqDisplaySection> Copies;
  std::int32_t Count = 0;
  std::int32_t ParallelMode = 0;
  bool Parallel = false;
  bool HighPassOn = false;
  bool LowPassOn = false;
  bool AnyPassOn = false;
  PassFilter HighPass;
  PassFilter LowPass;
};
