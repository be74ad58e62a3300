#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double Rate = 48000.0;
constexpr double Peak = 0.5;  // −6 dBFS

struct Design {
  FilterKind kind;
  double gain;
  double frequency;
  double q;
  double width;
  double order;
  void To(YFilterCascade& cascade) const { cascade.Design(kind, gain, frequency, Rate, q, width, order); }
};

// The cascade's largest gain over the audible range, in dB.
double MostGain(const YFilterCascade& cascade) {
  double most = -300.0;
  for (int k = 0; k <= 400; ++k) most = std::max(most, cascade.MagnitudeDbAt(10.0 * std::pow(2400.0, k / 400.0), Rate));
  return most;
}

// A sine through one cascade, block by block, with the memory kept between blocks.
struct SineRun {
  explicit SineRun(double frequency) : step(2.0 * M_PI * frequency / Rate) {}
  double Block(YFilterCascade& cascade, int n) {
    std::vector<float> x(n), y(n);
    for (float& v : x) {
      v = static_cast<float>(Peak * std::sin(phase));
      phase += step;
    }
    cascade.Process(states.data(), static_cast<std::int32_t>(states.size()), x.data(), y.data(), n, 0.0);
    double peak = 0.0;
    for (float v : y) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
  }
  std::vector<YFilterSectionState> states = std::vector<YFilterSectionState>(64);
  double step;
  double phase = 0.0;
};

// A design that jumps to another between blocks, with a sine running: the block after the jump
// must stay within 12 dB of what the larger of the two designs can reach at any frequency. The
// cases are jumps of one band found by random full-range designs: the memories of a section left
// by a design at a high frequency (large integrator levels) meet the output mix of a wide design
// at a low one, and the block rings 17 to 28 dB over both designs' largest gain. Off until the
// sections rescale their memories (or glide) when the design jumps.
TEST(FilterCascadeJumps, DISABLED_ABlockAfterADesignJumpStaysNearTheDesignsLargestGain) {
  struct Case {
    Design before;
    Design after;
    double sine;
  };
  const Case cases[] = {
      {{FilterKind::AllPass, 2.4, 17812.0, 0.93, 0.80, 5.30}, {FilterKind::Peak, -11.1, 113.0, 0.15, 0.03, 3.20}, 18930.0},
      {{FilterKind::PeakAnalog, -1.9, 1305.0, 1.12, 0.39, 4.63},
       {FilterKind::PeakAnalog, -22.3, 116.0, 0.16, 0.71, 3.73},
       1469.0},
      {{FilterKind::BandShelfHO, -0.2, 6937.0, 7.29, 0.44, 5.87},
       {FilterKind::BandShelfOrderHO, -23.2, 30.0, 0.34, 0.95, 5.97},
       666.0},
  };
  for (const Case& c : cases) {
    YFilterCascade before;
    YFilterCascade after;
    c.before.To(before);
    c.after.To(after);
    const double bound = Peak * std::pow(10.0, (std::max({MostGain(before), MostGain(after), 0.0}) + 12.0) / 20.0);
    YFilterCascade jumping;
    jumping.ReserveSections(64);
    c.before.To(jumping);
    SineRun run(c.sine);
    for (int block = 0; block < 40; ++block) run.Block(jumping, 512);
    c.after.To(jumping);
    const double jump = run.Block(jumping, 512);
    EXPECT_LE(jump, bound) << "sine " << c.sine << " Hz, jump " << 20.0 * std::log10(jump) << " dBFS, bound "
                           << 20.0 * std::log10(bound) << " dBFS";
  }
}

}  // namespace
