#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FloodRoundStates.h"
#include "ProductHarness.h"

namespace {

constexpr float kSineWave = 0.5f;  // −6 dBFS
// The ceiling: the same settings applied at rest reach about +17 dBFS.
const double kCeiling = std::pow(10.0, 24.0 / 20.0);

struct Output {
  double peak = 0.0;
  double notFinite = 0.0;
  double subnormal = 0.0;
  void Take(const VST2Product& plugin, std::int32_t frames) {
    for (const auto& channel : plugin.out) {
      for (std::int32_t i = 0; i < frames; ++i) {
        const float sample = channel[static_cast<std::size_t>(i)];
        if (!std::isfinite(sample)) {
          ++notFinite;
        } else {
          peak = std::max(peak, static_cast<double>(std::fabs(sample)));
          if (std::fpclassify(sample) == FP_SUBNORMAL) ++subnormal;
        }
      }
    }
  }
  std::vector<double> Figures(double calls) const { return {peak, notFinite, subnormal, calls}; }
};

void ExpectBounded(const std::optional<std::vector<double>>& figures, const char* what) {
  ASSERT_TRUE(figures.has_value()) << what;
  const std::vector<double>& f = *figures;
  std::printf("%s: peak %+.1f dBFS, %.0f host calls\n", what, 20.0 * std::log10(std::max(f[0], 1e-30)), f[3]);
  EXPECT_LE(f[0], kCeiling) << what;
  EXPECT_EQ(f[1], 0.0) << what << ": samples that are not finite";
  EXPECT_EQ(f[2], 0.0) << what << ": subnormal samples";
}

// The update steps where the host's thread says: the first idle call takes them over from the
// library's timer thread, and each later one runs a step once 100 ms have passed since the last.
class HostUpdateSteps {
 public:
  explicit HostUpdateSteps(VST2Product& plugin) : plugin(plugin) {
    plugin.Idle();
    last = std::chrono::steady_clock::now();
  }
  void Run() {
    std::this_thread::sleep_until(last + std::chrono::milliseconds(102));
    plugin.Idle();
    last = std::chrono::steady_clock::now();
  }

 private:
  VST2Product& plugin;
  std::chrono::steady_clock::time_point last;
};

using Sets = std::vector<std::pair<std::int32_t, float>>;

// What settings play at rest: a state, then sets, then switches, held on a sine in a second
// instance.
double RestOf(VST2Product& copy, HostUpdateSteps& steps, const Bytes& state, const Sets& sets, const Sets& switches) {
  copy.Load(state);
  for (const auto& [row, value] : sets) copy.Set(row, value);
  for (const auto& [row, value] : switches) copy.Set(row, value);
  copy.Process(512, kSineWave);
  steps.Run();
  for (int block = 0; block < 6; ++block) copy.Process(512, kSineWave);
  steps.Run();
  Output rest;
  for (int block = 0; block < 4; ++block) {
    copy.Process(512, kSineWave);
    rest.Take(copy, 512);
  }
  return rest.notFinite > 0 ? 1e30 : rest.peak;
}

// The loudest a steady sine at the flood's level plays through the copy's settings as they stand
// (after RestOf), and where: a jump is broadband, and settings that cut the flood's sine may pass
// other frequencies with all their gain. Steps of 1/48 octave from 20 Hz to 20 kHz come within
// 3 dB of a peak as narrow as Q 64, and are close enough for such a peak to carry its ring from
// one step to the next: a slow stepped sweep, each step heard once it has played a block.
double LoudestSine(VST2Product& copy, double& frequency) {
  double loudest = 0.0;
  for (int k = 0; k <= 478; ++k) {
    const double f = 20.0 * std::pow(2.0, k / 48.0);
    Output level;
    copy.Process(512, kSineWave, f);
    copy.Process(512, kSineWave, f);
    level.Take(copy, 512);
    if (level.notFinite > 0) return 1e30;
    if (level.peak > loudest) {
      loudest = level.peak;
      frequency = f;
    }
  }
  return loudest;
}

// The flood's groups: 50, or KELVORY_FLOOD_GROUPS for a longer run by hand (500 make 350,000 sets).
int FloodGroups() {
  const char* groups = std::getenv("KELVORY_FLOOD_GROUPS");
  const int asked = groups != nullptr ? std::atoi(groups) : 0;
  return asked > 0 ? asked : 50;
}

// A host, or a hostile automation lane, moving every row at random as fast as it can between
// blocks: groups of seven rounds of 100 sets and a block of 256, each group ended by the host's
// update step, 50 groups, so at least five seconds. The peak stays under the ceiling, unless the
// settings themselves reach near it at rest: a round may then go 12 dB over what the settings
// before and after it play at rest (a second instance loaded with them), with the modules'
// Enabled switches as the last update step left them, which the blocks up to the next one play,
// and after the switches' own step. At rest means at the settings' loudest: the flood's sine, or,
// for a round over that, the loudest sine of a grid across the band, since a jump excites every
// frequency and settings that cut the flood's sine may pass others with all their gain (see
// FloodRoundsRingWithinTheirSettingsLoudestSine). With the update steps on the library's timer
// thread, where they landed among the sets decided which settings a block saw: the same sets
// peaked at +18.1 dBFS in most runs and +27.2 in one of five; now +9.4 dBFS in every run.
// Ten times as many groups (KELVORY_FLOOD_GROUPS=500: 350,000 sets) meet 9 rounds over the
// ceiling (to +44.4 dBFS), each within its bound.
TEST(ProductFloods, RandomFullRangeSetsKeepASineBounded) {
  const std::optional<std::vector<double>> figures = InChild([] {
                  ProductLibrary library;
                  VST2Product plugin(library);
                  VST2Product copy(library);
                  HostUpdateSteps steps(plugin);
                  HostUpdateSteps copySteps(copy);
                  std::mt19937 random(7);
                  std::uniform_int_distribution<std::int32_t> row(0, plugin.Count() - 1);
                  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                  const double gap = std::pow(10.0, 12.0 / 20.0);
                  std::vector<std::int32_t> switchRows;
                  for (std::int32_t r = 0; r < plugin.Count(); ++r) {
                    // A module's switch, as hosts show it: "Enabled (MS Mid)".
                    if (plugin.Name(r).rfind("Enabled (", 0) == 0) switchRows.push_back(r);
                  }
                  Output output;
                  double calls = 0;
                  double overCeiling = 0;
                  double overBound = 0;
                  const auto start = std::chrono::steady_clock::now();
                  const int groups = FloodGroups();
                  for (int group = 0; group < groups; ++group) {
                    const Bytes state = plugin.Save();
                    Sets switches;
                    for (std::int32_t r : switchRows) switches.emplace_back(r, plugin.Get(r));
                    Sets sets;
                    for (int round = 0; round < 7; ++round) {
                      const std::size_t before = sets.size();
                      for (int i = 0; i < 100; ++i) {
                        const std::int32_t r = row(random);
                        const float value = unit(random);
                        plugin.Set(r, value);
                        sets.emplace_back(r, value);
                      }
                      calls += 100;
                      plugin.Process(256, kSineWave);
                      Output block;
                      block.Take(plugin, 256);
                      output.notFinite += block.notFinite;
                      output.subnormal += block.subnormal;
                      output.peak = std::max(output.peak, block.peak);
                      if (block.peak <= kCeiling) continue;
                      ++overCeiling;
                      const Sets earlier(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(before));
                      const double restBefore = RestOf(copy, copySteps, state, earlier, switches);
                      const double restAfter = RestOf(copy, copySteps, state, sets, switches);
                      const double restSwitched = RestOf(copy, copySteps, state, sets, {});
                      const double bound =
                          gap * std::max({restBefore, restAfter, restSwitched, static_cast<double>(kSineWave)});
                      std::printf("group %d round %d: peak %+.1f dBFS, the settings at rest before %+.1f, after %+.1f, "
                                  "switched %+.1f\n",
                                  group, round, Decibels(block.peak), Decibels(restBefore), Decibels(restAfter),
                                  Decibels(restSwitched));
                      if (block.peak <= bound) {
                        std::printf("  within its bound by %.1f dB\n", Decibels(bound) - Decibels(block.peak));
                        continue;
                      }
                      // What the same settings play at rest at their loudest frequency.
                      double loudest = 0.0;
                      double at = 0.0;
                      const auto loudestOf = [&](const Sets& held, const Sets& heldSwitches) {
                        RestOf(copy, copySteps, state, held, heldSwitches);
                        double f = 0.0;
                        const double level = LoudestSine(copy, f);
                        if (level > loudest) {
                          loudest = level;
                          at = f;
                        }
                      };
                      loudestOf(earlier, switches);
                      loudestOf(sets, switches);
                      loudestOf(sets, {});
                      std::printf("  the loudest sine at rest %+.1f dBFS at %.0f Hz: within its bound by %.1f dB\n",
                                  Decibels(loudest), at, Decibels(std::max(bound, gap * loudest)) - Decibels(block.peak));
                      if (block.peak > std::max(bound, gap * loudest)) ++overBound;
                    }
                    steps.Run();
                  }
                  const double seconds =
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                  std::printf("%.0f sets in %.1f s (%.0f per second), %.0f rounds over the ceiling, %.0f over their bound\n",
                              calls, seconds, calls / seconds, overCeiling, overBound);
                  std::vector<double> figures = output.Figures(calls);
                  figures.push_back(overBound);
                  return figures;
                });
  ASSERT_TRUE(figures.has_value());
  const std::vector<double>& f = *figures;
  std::printf("random sets: peak %+.1f dBFS\n", Decibels(f[0]));
  EXPECT_EQ(f[4], 0.0) << "rounds over the ceiling and 12 dB over their settings' loudest at rest";
  EXPECT_EQ(f[1], 0.0) << "samples that are not finite";
  EXPECT_EQ(f[2], 0.0) << "subnormal samples";
}

// Every band's type switched at random in every block: a section whose coefficients jump must
// stay bounded.
TEST(ProductFloods, ATypeSwitchOfEveryBandInEveryBlockKeepsASineBounded) {
  ExpectBounded(InChild([] {
                  ProductLibrary library;
                  VST2Product plugin(library);
                  std::vector<std::int32_t> types;
                  for (std::int32_t i = 0; i < plugin.Count(); ++i) {
                    if (plugin.Name(i).rfind("Type", 0) == 0) types.push_back(i);
                  }
                  std::mt19937 random(11);
                  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                  Output output;
                  for (int block = 0; block < 60; ++block) {
                    for (std::int32_t row : types) plugin.Set(row, unit(random));
                    plugin.Process(512, kSineWave);
                    output.Take(plugin, 512);
                  }
                  return output.Figures(static_cast<double>(types.size()));
                }),
                "type switches");
}

// One band's type switched at random in every block while the others hold, band after band
// from the factory state: a band with gain whose sections jump from one type to the next.
TEST(ProductFloods, ATypeSwitchOfOneBandInEveryBlockKeepsASineBounded) {
  ExpectBounded(InChild([] {
                  ProductLibrary library;
                  VST2Product plugin(library);
                  const Bytes factory = plugin.Save();
                  std::mt19937 random(13);
                  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                  Output output;
                  double calls = 0;
                  for (std::int32_t row = 0; row < plugin.Count(); ++row) {
                    if (plugin.Name(row).rfind("Type", 0) != 0) continue;
                    plugin.Load(factory);
                    Output band;
                    for (int block = 0; block < 60; ++block) {
                      plugin.Set(row, unit(random));
                      ++calls;
                      plugin.Process(512, kSineWave);
                      band.Take(plugin, 512);
                    }
                    if (band.peak > kCeiling) std::printf("%s: %+.1f dBFS\n", plugin.Name(row).c_str(), 20.0 * std::log10(band.peak));
                    output.peak = std::max(output.peak, band.peak);
                    output.notFinite += band.notFinite;
                    output.subnormal += band.subnormal;
                  }
                  return output.Figures(calls);
                }),
                "one band's type switches");
}

}  // namespace

namespace {

std::int32_t RowNamed(VST2Product& plugin, const std::string& name) {
  for (std::int32_t r = 0; r < plugin.Count(); ++r) {
    if (plugin.Name(r) == name) return r;
  }
  return -1;
}

}  // namespace

// The flood's round over its bound (350,000 sets, group 421 round 6), reduced in a fresh instance
// to the dynamic module's third band, a resonant low-pass (Q 11.9) that jumps from 4428 Hz to
// 774 Hz under the auto-equalizer's output gain of +23 dB. The band's memory carries over to the
// new design, which rings through the 16 ms measured: the sine, which the new design cuts to
// −6.6 dBFS at rest, plays at +17.3 dBFS in the three blocks after the jump, 24 dB over. The ring
// stays within the band's own gain: a sine at 806 Hz plays at +23.1 dBFS through the same
// settings at rest. No band of the auto-equalizer moves.
TEST(ProductFloods, AResonantLowPassThatJumpsRingsWithinItsSettingsLoudestSine) {
  const std::optional<std::vector<double>> figures = InChild([] {
    ProductLibrary library;
    VST2Product plugin(library);
    HostUpdateSteps steps(plugin);
    const std::int32_t type = RowNamed(plugin, "Type 3 (Magic - EQ 3)");
    const std::int32_t q = RowNamed(plugin, "Q 3 (Magic - EQ 3)");
    const std::int32_t frequency = RowNamed(plugin, "Frequency3(Magic-EQ3)");
    const std::int32_t gain = RowNamed(plugin, "Gain (Equalizer 1)");
    if (type < 0 || q < 0 || frequency < 0 || gain < 0) return std::vector<double>{};
    plugin.Set(type, 0.857142866f);       // LowPass
    plugin.Set(q, 0.0269812383f);         // 11.91
    plugin.Set(frequency, 0.781714857f);  // 4428 Hz
    plugin.Set(gain, 0.983963013f);       // +23.2 dB
    for (int step = 0; step < 2; ++step) {
      steps.Run();
      for (int block = 0; block < 8; ++block) plugin.Process(256, kSineWave);
    }
    plugin.Set(frequency, 0.529215336f);  // 774 Hz
    Output jump;
    for (int block = 0; block < 3; ++block) {
      plugin.Process(256, kSineWave);
      jump.Take(plugin, 256);
    }
    for (int step = 0; step < 3; ++step) {
      steps.Run();
      for (int block = 0; block < 40; ++block) plugin.Process(256, kSineWave);
    }
    Output rest;
    for (int block = 0; block < 10; ++block) {
      plugin.Process(256, kSineWave);
      rest.Take(plugin, 256);
    }
    double at = 0.0;
    const double loudest = LoudestSine(plugin, at);
    return std::vector<double>{jump.peak, rest.peak, loudest, at, jump.notFinite + rest.notFinite};
  });
  ASSERT_TRUE(figures.has_value());
  ASSERT_EQ(figures->size(), 5u) << "the band's rows";
  const std::vector<double>& f = *figures;
  std::printf("after the jump %+.1f dBFS, at rest %+.1f dBFS, the loudest sine at rest %+.1f dBFS at %.0f Hz\n",
              Decibels(f[0]), Decibels(f[1]), Decibels(f[2]), f[3]);
  EXPECT_EQ(f[4], 0.0) << "samples that are not finite";
  // The jump is heard: far over the sine's level at rest.
  EXPECT_GT(f[0], std::pow(10.0, 12.0 / 20.0) * f[1]);
  EXPECT_LE(f[0], std::pow(10.0, 12.0 / 20.0) * f[2]);
}

namespace {

Bytes FromBase64(const char* text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char* c = text; *c != '\0' && *c != '='; ++c) {
    bits = (bits << 6) | static_cast<std::uint32_t>(digits.find(*c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return bytes;
}

struct RoundSet {
  int round;
  std::int32_t row;
  float value;
};

struct FloodRound {
  const char* name;
  const char* state;
  int last;                    // the round heard, after the sets of those before it
  std::vector<RoundSet> sets;  // its own sets, and the earlier rounds' that it needs
};

}  // namespace

// Two rounds of the 350,000-set flood, reduced to the sets that still put them 12 dB over what
// their settings play the flood's sine at at rest. Upstream steps ring a narrow resonance further
// down the chain, under the equalizer module's output gain: settings that cut the 997 Hz sine by
// 28 to 60 dB but pass other frequencies 17 to 23 dB louder than it. The ring is the filters'
// linear response to a step, so it stays within 12 dB of the loudest sine the settings play.
TEST(ProductFloods, FloodRoundsRingWithinTheirSettingsLoudestSine) {
  const std::vector<FloodRound> rounds = {
      {"a resonant low-pass under +17.6 dB",
       floodstates::kRingingLowPass,
       6,
       {{1, 186, 0.96160084f},
        {3, 444, 0.867685258f},
        {3, 173, 0.600481689f},
        {5, 446, 0.86779505f},
        {5, 174, 0.344391108f},
        {6, 185, 0.109365627f},
        {6, 174, 0.647610426f},
        {6, 10, 0.679801047f}}},
      {"a band-pass of Q 7.6 under +23 dB",
       floodstates::kRingingBandPass,
       6,
       {{3, 512, 0.40695402f},
        {3, 936, 0.840303957f},
        {4, 354, 0.529215336f},
        {5, 359, 0.00352499261f},
        {5, 446, 0.983963013f}}},
  };
  for (const FloodRound& round : rounds) {
    const std::optional<std::vector<double>> figures = InChild([&round] {
      ProductLibrary library;
      const Bytes state = FromBase64(round.state);
      const int last = round.last;
      Sets earlier;
      Sets all;
      Output played;
      {
        VST2Product plugin(library);
        HostUpdateSteps steps(plugin);
        if (!plugin.Load(state)) return std::vector<double>{};
        for (int block = 0; block < 4; ++block) plugin.Process(256, kSineWave);
        steps.Run();
        for (int block = 0; block < 4; ++block) plugin.Process(256, kSineWave);
        for (int r = 0; r <= last; ++r) {
          for (const RoundSet& set : round.sets) {
            if (set.round != r) continue;
            plugin.Set(set.row, set.value);
            all.emplace_back(set.row, set.value);
            if (r < last) earlier.emplace_back(set.row, set.value);
          }
          plugin.Process(256, kSineWave);
          if (r == last) played.Take(plugin, 256);
        }
      }
      VST2Product copy(library);
      HostUpdateSteps copySteps(copy);
      // The settings before the round and after it; the loudest sine of those after is enough.
      const double before = RestOf(copy, copySteps, state, earlier, {});
      const double rest = std::max({before, RestOf(copy, copySteps, state, all, {}), static_cast<double>(kSineWave)});
      double at = 0.0;
      const double loudest = LoudestSine(copy, at);
      return std::vector<double>{played.peak, rest, loudest, at, played.notFinite};
    });
    ASSERT_TRUE(figures.has_value()) << round.name;
    ASSERT_EQ(figures->size(), 5u) << round.name << ": the state loads";
    const std::vector<double>& f = *figures;
    std::printf("%s: the round %+.1f dBFS, the flood's sine at rest %+.1f dBFS, the loudest sine %+.1f dBFS at %.0f Hz\n",
                round.name, Decibels(f[0]), Decibels(f[1]), Decibels(f[2]), f[3]);
    const double gap = std::pow(10.0, 12.0 / 20.0);
    EXPECT_EQ(f[4], 0.0) << round.name << ": samples that are not finite";
    EXPECT_GT(f[0], gap * f[1]) << round.name << ": over the flood's sine at rest";
    EXPECT_LE(f[0], gap * f[2]) << round.name << ": within the loudest sine at rest";
  }
}
