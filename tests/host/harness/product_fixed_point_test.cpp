#include <gtest/gtest.h>

#include <random>

#include "ProductHarness.h"

namespace {

// How many load + save cycles change the bytes, up to limit, starting from a state with every
// row moved to a random place; and whether two saves with blocks of music between them match.
template <class Plugin>
std::vector<double> CyclesUntilFixed(std::uint32_t seed, int limit) {
  ProductLibrary library;
  Plugin editor(library);
  Plugin reopened(library);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (std::int32_t row = 0; row < editor.Count(); ++row) editor.Set(row, unit(random));
  for (int block = 0; block < 40; ++block) editor.Process(512);
  Bytes state = editor.Save();
  int changing = 0;
  for (int cycle = 0; cycle < limit; ++cycle) {
    reopened.Load(state);
    Bytes again = reopened.Save();
    if (again == state) break;
    ++changing;
    state = std::move(again);
  }
  // Playing changes what the meters show, never what is saved.
  const Bytes first = reopened.Save();
  for (int block = 0; block < 40; ++block) reopened.Process(512);
  const Bytes second = reopened.Save();
  return {static_cast<double>(changing), first == second ? 1.0 : 0.0, static_cast<double>(first.size())};
}

// What the two checks found for two random states: the cycles that changed the bytes, whether
// the saves around playing matched, and the state's size.
template <class Plugin>
std::vector<std::vector<double>> FiguresOfRandomStates() {
  std::vector<std::vector<double>> all;
  for (std::uint32_t seed : {1u, 2u}) {
    const auto figures = InChild([&] { return CyclesUntilFixed<Plugin>(seed, 60); });
    all.push_back(figures.value_or(std::vector<double>{}));
  }
  return all;
}

template <class Plugin>
void ExpectSameSavesDuringPlayback() {
  const auto all = FiguresOfRandomStates<Plugin>();
  for (std::size_t seed = 0; seed < all.size(); ++seed) {
    ASSERT_EQ(all[seed].size(), 3u) << "seed " << seed + 1 << ": the child died";
    EXPECT_EQ(all[seed][1], 1.0) << "seed " << seed + 1 << ": two saves around blocks of music differ";
    EXPECT_GT(all[seed][2], 0.0) << seed + 1;
  }
}

template <class Plugin>
void ExpectFixedPoint() {
  const auto all = FiguresOfRandomStates<Plugin>();
  for (std::size_t seed = 0; seed < all.size(); ++seed) {
    ASSERT_EQ(all[seed].size(), 3u) << "seed " << seed + 1 << ": the child died";
    EXPECT_LE(all[seed][0], 1.0) << "seed " << seed + 1 << ": cycles that changed the state";
  }
}

TEST(ProductFixedPoint, TwoSavesAroundPlaybackMatchThroughVST2) { ExpectSameSavesDuringPlayback<VST2Product>(); }

TEST(ProductFixedPoint, TwoSavesAroundPlaybackMatchThroughVST3) { ExpectSameSavesDuringPlayback<VST3Product>(); }

// Off until a band's stored Q is a fixed point: near Q 0.1 a width has no Q that loads as exactly
// it, BandWidthToQ is off by hundreds of units of the last place there (20 − 19.9…), and each
// cycle stores a Q one unit lower (21 cycles for seed 2).
TEST(ProductFixedPoint, ASavedStateLoadsAndSavesToItselfThroughVST2) { ExpectFixedPoint<VST2Product>(); }

TEST(ProductFixedPoint, ASavedStateLoadsAndSavesToItselfThroughVST3) { ExpectFixedPoint<VST3Product>(); }

}  // namespace
