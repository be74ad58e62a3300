#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "product/pellary/YFilterCascade.h"

namespace filter_cascade_jump_test {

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

// How a band runs the cascade: static, or dynamic with its gain held or moving by up to half a
// decibel at every sample.
enum class Gain { Static, Still, Moving };

// A sine through one cascade, block by block, with the memory kept between blocks.
struct SineRun {
  SineRun(double frequency, Gain g) : step(2.0 * M_PI * frequency / Rate), gain(g) {}
  double Block(YFilterCascade& cascade, double bandGain, int n) {
    std::vector<float> x(n), y(n);
    for (float& v : x) {
      v = static_cast<float>(Peak * std::sin(phase));
      phase += step;
    }
    const auto count = static_cast<std::int32_t>(states.size());
    if (gain == Gain::Static) {
      cascade.Process(states.data(), count, x.data(), y.data(), n, 0.0);
    } else {
      std::vector<float> gains(n, static_cast<float>(bandGain));
      for (int j = 0; gain == Gain::Moving && j < n; ++j) gains[j] += static_cast<float>(0.5 * std::sin(0.01 * ++t));
      std::vector<double> rows(7 * static_cast<std::size_t>(n));
      YFilterSectionState* memory = states.data();
      y = x;
      float* channel = y.data();
      cascade.ProcessDynamic(&memory, &count, &channel, 1, n, gains.data(), rows.data(), 0.0);
    }
    double peak = 0.0;
    for (float v : y) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
  }
  std::vector<YFilterSectionState> states = std::vector<YFilterSectionState>(64);
  double step;
  Gain gain;
  double phase = 0.0;
  int t = 0;
};

struct JumpCase {
  Design before;
  Design after;
  double sine;
};

// The block after the jump, and the bound: 12 dB over the larger of the two designs' largest gain
// (and the half decibel a moving gain adds), as a static band and as a dynamic one run it.
void ExpectJumpsBounded(const JumpCase* cases, std::size_t count) {
  for (const Gain gain : {Gain::Static, Gain::Still, Gain::Moving}) {
    for (std::size_t i = 0; i < count; ++i) {
      const JumpCase& c = cases[i];
      YFilterCascade before;
      YFilterCascade after;
      c.before.To(before);
      c.after.To(after);
      const double most = std::max({MostGain(before), MostGain(after), 0.0});
      const double bound = Peak * std::pow(10.0, (most + 12.5) / 20.0);
      YFilterCascade jumping;
      jumping.ReserveSections(64);
      c.before.To(jumping);
      SineRun run(c.sine, gain);
      for (int block = 0; block < 40; ++block) run.Block(jumping, c.before.gain, 512);
      c.after.To(jumping);
      const double jump = run.Block(jumping, c.after.gain, 512);
      EXPECT_LE(jump, bound) << "run " << static_cast<int>(gain) << ", sine " << c.sine << " Hz, jump "
                             << 20.0 * std::log10(jump) << " dBFS, bound " << 20.0 * std::log10(bound) << " dBFS";
    }
  }
}

// A design that jumps to another between blocks, with a sine running: the block after the jump
// must stay within 12 dB of what the larger of the two designs can reach at any frequency. The
// cases are jumps of one band found by random full-range designs: the memories of a section left
// by a design at a high frequency (large integrator levels) met the output mix of a wide design
// at a low one, and the block rang 17 to 28 dB over both designs' largest gain until the sections
// carried their memories over to the new design. In the third the band grows from 10 sections to
// 22 (−22.5 dB above 4.1 Hz, +22.5 dB above 219 Hz): the cut sections' low-pass levels, carried
// over, decay over thousands of samples, and the sections new to the band must join that signal
// where it is, or the boosting shelves amplify their step from rest (+11 dBFS).
TEST(FilterCascadeJumps, ABlockAfterADesignJumpStaysNearTheDesignsLargestGain) {
  const JumpCase cases[] = {
      {{FilterKind::AllPass, 2.4, 17812.0, 0.93, 0.80, 5.30}, {FilterKind::Peak, -11.1, 113.0, 0.15, 0.03, 3.20}, 18930.0},
      {{FilterKind::PeakAnalog, -1.9, 1305.0, 1.12, 0.39, 4.63},
       {FilterKind::PeakAnalog, -22.3, 116.0, 0.16, 0.71, 3.73},
       1469.0},
      {{FilterKind::BandShelfHO, -0.2, 6937.0, 7.29, 0.44, 5.87},
       {FilterKind::BandShelfOrderHO, -23.2, 30.0, 0.34, 0.95, 5.97},
       666.0},
  };
  ExpectJumpsBounded(cases, std::size(cases));
}

}  // namespace

}  // namespace filter_cascade_jump_test
