#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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
