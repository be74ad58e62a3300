#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ProductHarness.h"

namespace {

// A state with every row at a random place, saved after some blocks of music.
template <class Plugin>
Bytes RandomState(const ProductLibrary& library, std::uint32_t seed) {
  Plugin plugin(library);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (std::int32_t row = 0; row < plugin.Count(); ++row) plugin.Set(row, unit(random));
  for (int block = 0; block < 8; ++block) plugin.Process(512);
  return plugin.Save();
}

// The largest difference between the outputs of the two instances' blocks after they settle (the
// VST 3 harness keeps no output: 0 there).
template <class Plugin>
double SettledOutputDifference(Plugin& a, Plugin& b) {
  double largest = 0.0;
  if constexpr (requires { a.phase; }) a.phase = b.phase = 0.0;
  for (int block = 0; block < 60; ++block) {
    a.Process(512);
    b.Process(512);
    if constexpr (requires { a.out; }) {
      if (block < 40) continue;
      for (std::size_t i = 0; i < a.out[0].size(); ++i) {
        largest = std::max(largest, static_cast<double>(std::fabs(a.out[0][i] - b.out[0][i])));
      }
    }
  }
  return largest;
}

// An instance that played one state and loads another ends as a fresh one that loads it: the
// same save, the same rows and, once both settle from the same sine phase, the same output. Figures per target state:
// saves equal, rows equal, the settled output difference.
template <class Plugin>
std::vector<double> UsedAgainstFresh() {
  ProductLibrary library;
  const Bytes first = RandomState<Plugin>(library, 11);
  Bytes factory;
  {
    Plugin plugin(library);
    factory = plugin.Save();
  }
  std::vector<double> figures;
  for (const Bytes& target : {RandomState<Plugin>(library, 12), factory}) {
    Plugin fresh(library);
    Plugin used(library);
    used.Load(first);
    for (int block = 0; block < 8; ++block) used.Process(512);
    fresh.Load(target);
    used.Load(target);
    figures.push_back(fresh.Save() == used.Save() ? 1.0 : 0.0);
    bool rowsEqual = fresh.Count() == used.Count();
    for (std::int32_t row = 0; rowsEqual && row < fresh.Count(); ++row) {
      // A meter shows the signal that played.
      const bool meter = fresh.Name(row).rfind("Meter", 0) == 0;
      rowsEqual = fresh.Name(row) == used.Name(row) && (meter || fresh.Get(row) == used.Get(row));
    }
    figures.push_back(rowsEqual ? 1.0 : 0.0);
    figures.push_back(SettledOutputDifference(fresh, used));
  }
  return figures;
}

template <class Plugin>
void ExpectUsedLikeFresh() {
  const auto figures = InChild([] { return UsedAgainstFresh<Plugin>(); });
  ASSERT_TRUE(figures.has_value());
  ASSERT_EQ(figures->size(), 6u);
  const char* const targets[2] = {"a random state", "the factory state"};
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ((*figures)[3 * t], 1.0) << targets[t] << ": the saves differ";
    EXPECT_EQ((*figures)[3 * t + 1], 1.0) << targets[t] << ": the rows differ";
    EXPECT_LE((*figures)[3 * t + 2], 1e-5) << targets[t] << ": the settled outputs differ";
  }
}

TEST(ProductLoadIntoUsed, EndsAsAFreshInstanceThroughVST2) { ExpectUsedLikeFresh<VST2Product>(); }

TEST(ProductLoadIntoUsed, EndsAsAFreshInstanceThroughVST3) { ExpectUsedLikeFresh<VST3Product>(); }

}  // namespace

namespace {

// The instances' update steps on the test's thread (from the first idle call on), each at most
// once per 100 ms: one wait serves them all. Every instance of the test takes part: the library's
// timer thread would run the steps of one left out beside the test, and a step of it running
// would make another instance's step give way.
class SharedUpdateSteps {
 public:
  explicit SharedUpdateSteps(std::vector<VST2Product*> instances) : instances(std::move(instances)) { Idle(); }
  void Run() {
    std::this_thread::sleep_until(last + std::chrono::milliseconds(102));
    Idle();
  }

 private:
  void Idle() {
    for (VST2Product* instance : instances) instance->Idle();
    last = std::chrono::steady_clock::now();
  }

  std::vector<VST2Product*> instances;
  std::chrono::steady_clock::time_point last;
};

// Every row at a random place.
void SetAtRandom(VST2Product& plugin, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (std::int32_t row = 0; row < plugin.Count(); ++row) plugin.Set(row, unit(random));
}

struct Settled {
  double early = 0.0;       // the largest sample difference over the first 0.12 s
  double difference = 0.0;  // the largest sample difference over the settled half second
  double levelA = 0.0;      // each one's peak there
  double levelB = 0.0;
};

// Both instances play the same sine from the same phase for a second with update steps every
// tenth block; the second half is compared.
Settled PlayTogether(VST2Product& a, VST2Product& b, SharedUpdateSteps& steps, double frequency) {
  Settled settled;
  a.phase = b.phase = 0.0;
  for (int block = 0; block < 94; ++block) {
    if (block % 10 == 9) steps.Run();
    a.Process(512, 0.5f, frequency);
    b.Process(512, 0.5f, frequency);
    if (block < 12) {
      for (std::size_t i = 0; i < a.out[0].size(); ++i) {
        settled.early = std::max(settled.early, std::fabs(static_cast<double>(a.out[0][i]) - b.out[0][i]));
      }
    }
    if (block < 47) continue;
    for (int channel = 0; channel < 2; ++channel) {
      for (std::size_t i = 0; i < a.out[channel].size(); ++i) {
        const double x = a.out[channel][i];
        const double y = b.out[channel][i];
        settled.difference = std::max(settled.difference, std::fabs(x - y));
        settled.levelA = std::max(settled.levelA, std::fabs(x));
        settled.levelB = std::max(settled.levelB, std::fabs(y));
      }
    }
  }
  return settled;
}

}  // namespace

// One state loaded into a fresh instance and into one that played other settings first (random
// rows of every module, swept sines from 20 Hz to 16 kHz at full scale, update steps between),
// then the same 40 host sets and an update step in both. Harmonics switched on ("Harmonics6(Magic-EQ6)"
// among these sets) need filters the fresh instance makes on its update step, while the used one
// kept records from before and plays them at once: without that step the two differ by up to
// +1.8 dBFS over the first 0.12 s, with it not at all.
TEST(ProductLoadIntoUsed, SetsAfterALoadPlayAsInAFreshInstanceWhateverItPlayedBefore) {
  const auto figures = InChild([] {
    ProductLibrary library;
    std::vector<double> figures;
    for (std::uint32_t seed : {6u}) {
      std::mt19937 random(seed);
      VST2Product maker(library);
      std::uniform_int_distribution<std::int32_t> anyRow(0, maker.Count() - 1);
      std::uniform_real_distribution<float> unit(0.0f, 1.0f);
      for (int i = 0; i < 40; ++i) maker.Set(anyRow(random), unit(random));
      for (int block = 0; block < 8; ++block) maker.Process(512);
      const Bytes target = maker.Save();
      std::vector<std::pair<std::int32_t, float>> after;
      for (int i = 0; i < 40; ++i) after.emplace_back(anyRow(random), unit(random));
      VST2Product fresh(library);
      VST2Product used(library);
      SharedUpdateSteps steps({&fresh, &used});
      for (int history = 0; history < 3; ++history) {
        SetAtRandom(used, random);
        for (int block = 0; block < 40; ++block) {
          if (block % 10 == 9) steps.Run();
          used.Process(512, 1.0f, 20.0 * std::pow(2.0, block / 4.0));
        }
      }
      fresh.Load(target);
      used.Load(target);
      for (const auto& [row, value] : after) {
        fresh.Set(row, value);
        used.Set(row, value);
      }
      steps.Run();
      const Settled settled = PlayTogether(fresh, used, steps, 997.0);
      std::printf("state %u: the first 0.12 s differ by %+.1f dBFS; settled fresh %+.1f dBFS, used %+.1f dBFS, "
                  "difference %+.1f dBFS\n", seed, 20.0 * std::log10(std::max(settled.early, 1e-30)),
                  20.0 * std::log10(std::max(settled.levelA, 1e-30)), 20.0 * std::log10(std::max(settled.levelB, 1e-30)),
                  20.0 * std::log10(std::max(settled.difference, 1e-30)));
      figures.push_back(settled.early);
      figures.push_back(settled.difference);
    }
    return figures;
  });
  ASSERT_TRUE(figures.has_value());
  for (double difference : *figures) EXPECT_LE(difference, 1e-5);
}

namespace {

// The row of the dynamic module's first band of a kind ("Gain1(Magic-EQ1)", "Gain 1 (Magic - EQ 1)"
// where the name is short enough), or -1.
std::int32_t FirstMagicBandRow(VST2Product& plugin, const std::string& kind) {
  for (std::int32_t row = 0; row < plugin.Count(); ++row) {
    const std::string name = plugin.Name(row);
    if (name == kind + "1(Magic-EQ1)" || name == kind + " 1 (Magic - EQ 1)") return row;
  }
  return -1;
}

// The largest sample difference of the two instances' last blocks.
double LargestDifference(const VST2Product& a, const VST2Product& b) {
  double largest = 0.0;
  for (int channel = 0; channel < 2; ++channel) {
    for (std::size_t i = 0; i < a.out[channel].size(); ++i) {
      largest = std::max(largest, std::fabs(static_cast<double>(a.out[channel][i]) - b.out[channel][i]));
    }
  }
  return largest;
}

}  // namespace

// A band's harmonics switched off keep their filters' records for a later design. Switched on
// again, they start from rest: an instance whose harmonics played a loud sweep plays as one whose
// harmonics played silence. Figures: the difference over the settled blocks before the switch and
// over the first 0.12 s after it, and how much the harmonics change the sound there. The filters
// after the band move with its harmonics, each onto memories another filter left there, some onto
// places where no dynamic filter ran yet in the quiet instance (its module designed nothing while
// it played silence). The design with the harmonics is taken over by the update step after the
// switch, or by the next block before any step: then the block alone must find room for every
// detector's windows at the new places.
TEST(ProductHarmonicsAgain, StartFromRestWhateverTheyPlayedBefore) {
  for (const bool stepAfterTheSwitch : {true, false}) {
    const char* const takenOver = stepAfterTheSwitch ? "taken over by the update step" : "taken over by the blocks";
    const auto figures = InChild([stepAfterTheSwitch] {
      ProductLibrary library;
      VST2Product loud(library);
      VST2Product quiet(library);
      VST2Product without(library);
      const std::int32_t rows[4] = {FirstMagicBandRow(loud, "Enable"), FirstMagicBandRow(loud, "Gain"),
                                    FirstMagicBandRow(loud, "Frequency"), FirstMagicBandRow(loud, "Harmonics")};
      for (std::int32_t row : rows) {
        if (row < 0) return std::vector<double>{};
      }
      const float values[4] = {1.0f, 0.8f, 0.45f, 0.75f};
      for (VST2Product* plugin : {&loud, &quiet, &without}) {
        for (int i = 0; i < 4; ++i) plugin->Set(rows[i], values[i]);
      }
      SharedUpdateSteps steps({&loud, &quiet, &without});
      for (int block = 0; block < 20; ++block) {
        if (block % 10 == 9) steps.Run();
        loud.Process(512, 1.0f, 20.0 * std::pow(2.0, block / 2.0));
        quiet.Process(512, 0.0f);
      }
      // Harmonics off: the band plays its own filter alone until both settle on the same sine.
      for (VST2Product* plugin : {&loud, &quiet, &without}) plugin->Set(rows[3], 0.5f);
      steps.Run();
      loud.phase = quiet.phase = without.phase = 0.0;
      double before = 0.0;
      for (int block = 0; block < 40; ++block) {
        for (VST2Product* plugin : {&loud, &quiet, &without}) plugin->Process(512);
        if (block >= 30) before = std::max(before, LargestDifference(loud, quiet));
      }
      // On again, on the records kept.
      for (VST2Product* plugin : {&loud, &quiet}) plugin->Set(rows[3], 0.75f);
      if (stepAfterTheSwitch) steps.Run();
      double after = 0.0;
      double harmonics = 0.0;
      for (int block = 0; block < 12; ++block) {
        for (VST2Product* plugin : {&loud, &quiet, &without}) plugin->Process(512);
        after = std::max(after, LargestDifference(loud, quiet));
        harmonics = std::max(harmonics, LargestDifference(quiet, without));
      }
      return std::vector<double>{before, after, harmonics};
    });
    ASSERT_TRUE(figures.has_value()) << takenOver;
    ASSERT_EQ(figures->size(), 3u) << "the band's rows are missing";
    const auto dB = [](double x) { return 20.0 * std::log10(std::max(x, 1e-30)); };
    std::printf("%s: settled before the switch %+.1f dBFS, the first 0.12 s after it %+.1f dBFS; the harmonics "
                "change the output by %+.1f dBFS\n", takenOver, dB((*figures)[0]), dB((*figures)[1]), dB((*figures)[2]));
    EXPECT_LE((*figures)[0], 1e-6) << takenOver << ": not settled before the switch";
    EXPECT_LE((*figures)[1], 1e-6) << takenOver << ": the harmonics played memory from before";
    EXPECT_GE((*figures)[2], 1e-2) << takenOver << ": the harmonics play no part";
  }
}
