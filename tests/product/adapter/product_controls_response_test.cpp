#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ProductToneRender.h"
#include "product/ProductHostNames.h"

// The product's 30 top-level controls as a user meets them: each rendered at 0, at its default
// and at 1 through the VST 3 entry, and compared tone by tone with a fresh instance (see
// ProductToneRender.h). The expected points follow from the controls' design: the link ranges of
// the factory state (band gains of ±24 dB driven over a half or a sixth of their range, the
// shelves over 0.1667 to 0.8333 of it, the input gain over 0.25 to 0.75), the filter kinds
// (second-order Butterworth low cuts at 12 dB per octave) and the frequencies the controls name.
namespace {

using namespace product_tone_render;

enum Channel { Mid, Side, Both };

// One expectation on the level difference from the fresh instance, in dB: every tone with a
// nominal frequency in [fromHz, toHz] lies in [low, high]; with flat set, the tones in that range
// also lie within high − low of each other, wherever that is.
struct Expect {
  double fromHz;
  double toHz;
  Channel channel;
  double low;
  double high;
  bool flat = false;
};

Expect At(double hz, Channel channel, double db, double tolerance) {
  return {hz, hz, channel, db - tolerance, db + tolerance};
}
Expect Range(double hz, Channel channel, double low, double high) { return {hz, hz, channel, low, high}; }
Expect Level(double fromHz, double toHz, Channel channel, double db, double tolerance) {
  return {fromHz, toHz, channel, db - tolerance, db + tolerance};
}
Expect Flat(double fromHz, double toHz, Channel channel, double spread) {
  return {fromHz, toHz, channel, 0.0, spread, true};
}
// A setting that must leave the sound as it is: the renders are deterministic, so only rounding
// of the measurement is allowed.
Expect Unchanged() { return Level(20, 20000, Both, 0.0, 0.05); }

void Check(const ToneLevels& levels, const ToneLevels& base, const std::vector<Expect>& expects) {
  for (const Expect& e : expects) {
    for (Channel c : {Mid, Side}) {
      if (e.channel != Both && e.channel != c) continue;
      const std::vector<double>& got = c == Mid ? levels.mid : levels.side;
      const std::vector<double>& ref = c == Mid ? base.mid : base.side;
      std::vector<double> inRange;
      for (std::size_t k = 0; k < kToneCount; ++k) {
        if (kNominal[k] < e.fromHz * 0.999 || kNominal[k] > e.toHz * 1.001) continue;
        const double d = got[k] - ref[k];
        inRange.push_back(d);
        if (!e.flat) {
          EXPECT_GE(d, e.low) << (c == Mid ? "mid " : "side ") << kNominal[k] << " Hz";
          EXPECT_LE(d, e.high) << (c == Mid ? "mid " : "side ") << kNominal[k] << " Hz";
        }
      }
      ASSERT_FALSE(inRange.empty()) << "no tone between " << e.fromHz << " and " << e.toHz << " Hz";
      if (e.flat) {
        const auto [lo, hi] = std::minmax_element(inRange.begin(), inRange.end());
        EXPECT_LE(*hi - *lo, e.high) << (c == Mid ? "mid " : "side ") << "spread from " << e.fromHz << " Hz";
      }
    }
  }
}

struct Row {
  vst3::ParamID row;
  std::vector<Expect> atZero;
  std::vector<Expect> atOne;
};

// A band's peak at its tone, and next to nothing three octaves and more away on either side.
std::vector<Expect> Band(double hz, double db) {
  std::vector<Expect> expects = {At(hz, Both, db, 0.5)};
  if (hz / 8.0 >= 20.0) expects.push_back(Level(20, hz / 8.0, Both, 0.0, 1.0));
  if (hz * 8.0 <= 20000.0) expects.push_back(Level(hz * 8.0, 20000, Both, 0.0, 1.0));
  return expects;
}

// The tone frequencies of the eight bands and their nearest tones.
constexpr double kBandTones[8] = {100, 200, 400, 800, 1600, 3150, 6300, 12500};
// A Side / Mid item moves the mid and the side gain of its band apart by a sixth of ±24 dB up to
// 400 Hz, a quarter up to 3.2 kHz and a third above: ±4, ±6 and ±8 dB.
constexpr double kSideMidGain[8] = {4, 4, 4, 6, 6, 6, 8, 8};

std::vector<Row> Rows() {
  std::vector<Row> rows = {
      // Depth at 0 leaves every processor dry: a flat response, no low cut and no side kill. It
      // starts at 1.
      {0,
       {Flat(100, 20000, Both, 0.3), Range(1000, Both, -1.7, 0.0), Range(20, Mid, 3, 8), Range(20, Side, 12, 22)},
       {Unchanged()}},
      // The tilt: ±12 dB of the two slopes at 353 Hz and 1.18 kHz, which cross near 630 Hz.
      {1,
       {Range(20, Both, 10.5, 13.5), At(630, Both, 0, 0.5), Range(20000, Both, -13.5, -10.5)},
       {Range(20, Both, -13.5, -10.5), At(630, Both, 0, 0.5), Range(20000, Both, 10.5, 13.5)}},
      // Magic raises what is quiet: the quiet tones come out louder with more of it, evenly.
      {2,
       {Flat(20, 20000, Both, 0.3), Range(1000, Both, -1.5, -0.2)},
       {Flat(20, 20000, Both, 0.3), Range(1000, Both, 1, 5)}},
      // Output: the input gain of the shelving stage, ±12 dB.
      {3, {Level(20, 20000, Both, -12, 0.2)}, {Level(20, 20000, Both, 12, 0.2)}},
      // Low cut: off at 0 gives back the 5.4 dB that the 25 Hz cut takes at 20 Hz; at 1 it cuts
      // at 500 Hz, -3 dB there and -12.3 dB an octave below.
      {4,
       {Range(20, Both, 4, 6.5), Level(100, 20000, Both, 0, 0.2)},
       {At(500, Both, -3, 1), At(250, Both, -12.3, 1), Level(2000, 20000, Both, 0, 0.2)}},
      // Side kill: the same on the side signal alone; the mid keeps its sound.
      {5,
       {Range(20, Side, 12, 17), Level(20, 20000, Mid, 0, 0.1), Level(200, 20000, Side, 0, 0.2)},
       {At(500, Side, -3, 1), At(250, Side, -12.3, 1), Level(20, 20000, Mid, 0, 0.1),
        Level(2000, 20000, Side, 0, 0.2)}},
      // Slope: 6 dB per octave cuts less below the two low cuts, 48 dB per octave far more.
      {6,
       {Range(20, Side, 4, 10), Range(20, Mid, 0, 4), Level(400, 20000, Both, 0, 0.2)},
       {Range(20, Side, -60, -35), Range(20, Mid, -15, -5), Level(200, 20000, Both, 0, 0.2)}},
      // Low shelf at its default 75 Hz: the full ±16 dB at the bottom, nothing at the top.
      {7,
       {Range(20, Both, -16.5, -13.5), Level(2500, 20000, Both, 0, 0.3)},
       {Range(20, Both, 13.5, 16.5), Level(2500, 20000, Both, 0, 0.3)}},
      // A shelf frequency alone, with its gain at 0 dB, changes nothing.
      {8, {Level(20, 20000, Both, 0, 0.1)}, {Level(20, 20000, Both, 0, 0.1)}},
      // High shelf at its default 10 kHz.
      {17,
       {Range(20000, Both, -16.5, -13.5), Level(20, 250, Both, 0, 0.2)},
       {Range(20000, Both, 13.5, 16.5), Level(20, 250, Both, 0, 0.2)}},
      {18, {Level(20, 20000, Both, 0, 0.1)}, {Level(20, 20000, Both, 0, 0.1)}},
      // AGC on matches the output to the input: the fresh instance's +1.6 dB (Magic on quiet
      // tones) goes, evenly.
      {27, {Unchanged()}, {Flat(20, 20000, Both, 0.2), Range(1000, Both, -1.6, -0.4)}},
      // The meters are read-only: a host writing them changes nothing.
      {28, {Unchanged()}, {Unchanged()}},
      {29, {Unchanged()}, {Unchanged()}},
  };
  for (vst3::ParamID k = 0; k < 8; ++k) rows.push_back({9 + k, Band(kBandTones[k], -12), Band(kBandTones[k], 12)});
  for (vst3::ParamID k = 0; k < 8; ++k) {
    const double f = kBandTones[k];
    const double g = kSideMidGain[k];
    // Negative values widen: less mid, more side.
    rows.push_back({19 + k, {At(f, Mid, -g, 0.5), At(f, Side, g, 0.5)}, {At(f, Mid, g, 0.5), At(f, Side, -g, 0.5)}});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row < b.row; });
  return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << kProductHostNames[row.row]; }

class ProductControlsResponse : public testing::TestWithParam<Row> {};

TEST_P(ProductControlsResponse, ZeroDefaultAndOneAgainstTheFreshInstance) {
  const Row& row = GetParam();
  SCOPED_TRACE(kProductHostNames[row.row]);
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  double initial = 0.0;
  {
    const ManualTimers timers;
    ProductVST3Instance fresh(host, handler);
    initial = fresh.controller->getParamNormalized(row.row);
  }
  const ToneLevels base = RenderTones(host, handler, {});
  {
    SCOPED_TRACE("at its default");
    Check(RenderTones(host, handler, {{row.row, initial}}), base, {Unchanged()});
  }
  {
    SCOPED_TRACE("at 0");
    Check(RenderTones(host, handler, {{row.row, 0.0}}), base, row.atZero);
  }
  {
    SCOPED_TRACE("at 1");
    Check(RenderTones(host, handler, {{row.row, 1.0}}), base, row.atOne);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTopLevelRows, ProductControlsResponse, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                           return "Row" + std::to_string(info.param.row + 1);
                         });

}  // namespace

namespace {

using namespace product_tone_render;

// The shelves at every frequency they offer, at both ends of their gain. The design is a gentle
// high-order shelf whose plateau is reached around the named frequency, after an analog
// equalizer's fixed frequencies; the high shelf adds a resonant shelf of 0.8 dB the other way
// near the top, its bump. What a user hears as a shelf: the plateau of about the full 16 dB at the
// end of the band; nothing rising more than 1.5 dB above that plateau; from the named frequency
// to the end, at least 10 dB of the gain's sign (no dip back towards 0 dB, as a bell would have);
// next to nothing four octaves and more on the other side; a cut that mirrors the boost.
struct Shelf {
  std::string name;
  vst3::ParamID gain;
  vst3::ParamID frequency;
  double value;
  double hz;
  bool high;
  double rate;
};

void PrintTo(const Shelf& shelf, std::ostream* out) { *out << shelf.name; }

std::vector<Shelf> Shelves() {
  std::vector<Shelf> shelves;
  const char* highNames[7] = {"High1500", "High3000", "High5000", "High8000", "High10000", "High13000", "High16000"};
  const double highHz[7] = {1500, 3000, 5000, 8000, 10000, 13000, 16000};
  const char* lowNames[5] = {"Low30", "Low75", "Low200", "Low320", "Low450"};
  const double lowHz[5] = {30, 75, 200, 320, 450};
  // 44.1 kHz as well: the high shelf's resonant section sits closest to the top there.
  for (double rate : {48000.0, 44100.0}) {
    const std::string at = rate == 48000.0 ? "" : "At44k1";
    for (int k = 0; k < 7; ++k) shelves.push_back({highNames[k] + at, 17, 18, k / 6.0, highHz[k], true, rate});
    for (int k = 0; k < 5; ++k) shelves.push_back({lowNames[k] + at, 7, 8, k / 4.0, lowHz[k], false, rate});
  }
  return shelves;
}

class ProductShelfResponse : public testing::TestWithParam<Shelf> {};

TEST_P(ProductShelfResponse, AShelfAtBothEndsOfItsGain) {
  const Shelf& shelf = GetParam();
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  const ToneLevels base = RenderTones(host, handler, {}, shelf.rate);
  const ToneLevels boost = RenderTones(host, handler, {{shelf.gain, 1.0}, {shelf.frequency, shelf.value}}, shelf.rate);
  const ToneLevels cut = RenderTones(host, handler, {{shelf.gain, 0.0}, {shelf.frequency, shelf.value}}, shelf.rate);
  // The tone nearest the named frequency, and the end of the plateau.
  std::size_t named = 0;
  for (std::size_t k = 1; k < kToneCount; ++k)
    if (std::fabs(std::log(kNominal[k] / shelf.hz)) < std::fabs(std::log(kNominal[named] / shelf.hz))) named = k;
  const std::size_t end = shelf.high ? kToneCount - 1 : 0;
  const auto onPlateauSide = [&](std::size_t k) { return shelf.high ? k >= named : k <= named; };
  const auto farSide = [&](std::size_t k) {
    return shelf.high ? kNominal[k] <= shelf.hz / 16.0 : kNominal[k] >= shelf.hz * 16.0;
  };
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign > 0 ? "boost" : "cut");
    const ToneLevels& levels = sign > 0 ? boost : cut;
    std::vector<double> d(kToneCount);
    for (std::size_t k = 0; k < kToneCount; ++k) d[k] = sign * (levels.mid[k] - base.mid[k]);
    const double plateau = d[end];
    EXPECT_GE(plateau, 13.5);
    EXPECT_LE(plateau, 16.5);
    for (std::size_t k = 0; k < kToneCount; ++k) {
      SCOPED_TRACE(std::to_string(kNominal[k]) + " Hz");
      EXPECT_LE(d[k], plateau + 1.5);
      if (onPlateauSide(k)) {
        EXPECT_GE(d[k], 10.0);
      }
      if (farSide(k)) {
        EXPECT_LE(std::fabs(d[k]), 1.5);
      }
      // The side signal takes the same shelf.
      EXPECT_NEAR(sign * (levels.side[k] - base.side[k]), d[k], 0.3);
      // Boost and cut of the same size undo each other.
      if (sign > 0) {
        EXPECT_NEAR(boost.mid[k] - base.mid[k], base.mid[k] - cut.mid[k], 0.3);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedFrequency, ProductShelfResponse, testing::ValuesIn(Shelves()),
                         [](const testing::TestParamInfo<Shelf>& info) { return info.param.name; });

}  // namespace

namespace {

using namespace product_tone_render;

// Output is the input gain of the shelving stage, which sits before the AGC in the chain; the AGC
// matches the loudness of what reaches it to the plug-in's input. So Output sets the level while
// the AGC is off, and the AGC takes back whatever Output adds or removes while it is on.
TEST(ProductOutputAndAGC, OutputActsOnlyWhileTheAGCIsOff) {
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  constexpr vst3::ParamID kOutput = 3;
  constexpr vst3::ParamID kAGC = 27;
  const ToneLevels off = RenderTones(host, handler, {});
  const ToneLevels offLoud = RenderTones(host, handler, {{kOutput, 1.0}});
  const ToneLevels on = RenderTones(host, handler, {{kAGC, 1.0}});
  const ToneLevels onLoud = RenderTones(host, handler, {{kAGC, 1.0}, {kOutput, 1.0}});
  const ToneLevels onQuiet = RenderTones(host, handler, {{kAGC, 1.0}, {kOutput, 0.0}});
  // The mean power of the tones, in dB against what was sent.
  const auto loudness = [](const ToneLevels& levels) {
    double sum = 0.0;
    for (std::size_t k = 0; k < kToneCount; ++k)
      sum += std::pow(10.0, levels.mid[k] / 10.0) + std::pow(10.0, levels.side[k] / 10.0);
    return 10.0 * std::log10(sum / (2.0 * kToneCount));
  };
  for (std::size_t k = 0; k < kToneCount; ++k) {
    SCOPED_TRACE(std::to_string(kNominal[k]) + " Hz");
    EXPECT_NEAR(offLoud.mid[k] - off.mid[k], 12.0, 0.2);
    EXPECT_NEAR(onLoud.mid[k] - on.mid[k], 0.0, 0.3);
    EXPECT_NEAR(onQuiet.mid[k] - on.mid[k], 0.0, 0.3);
  }
  for (const ToneLevels* levels : {&on, &onLoud, &onQuiet}) EXPECT_NEAR(loudness(*levels), 0.0, 1.0);
  EXPECT_NEAR(loudness(offLoud) - loudness(off), 12.0, 0.2);
}

}  // namespace
