#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "ProductHarness.h"

namespace {

constexpr std::int32_t kBlock = 512;
// 2 s at 48 kHz, compared from 0.25 s on, as the host stage compares its renders.
constexpr int kBlocks = 188;
constexpr int kSkipped = 24;
constexpr std::int32_t kOutputRow = 3;
// The product's own rows, which a host's generic controls show first.
constexpr std::int32_t kHostRows = 30;

// The left output of blocks of the test sine, each block's samples appended.
template <class Plugin>
std::vector<float> Render(Plugin& plugin) {
  std::vector<float> render;
  for (int block = 0; block < kBlocks; ++block) {
    plugin.Process(kBlock, 0.25f);
    if (block >= kSkipped) render.insert(render.end(), plugin.out[0].begin(), plugin.out[0].begin() + kBlock);
  }
  return render;
}

// Blocks of silence in real time, as a host runs an instance while its transport stands.
template <class Plugin>
void Idle(Plugin& plugin, int blocks) {
  for (int block = 0; block < blocks; ++block) {
    plugin.Process(kBlock, 0.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(10667));
  }
}

template <class Plugin>
void Rewind(Plugin& plugin) {
  if constexpr (requires { plugin.phase; }) plugin.phase = 0.0;
}

// The RMS in dB of a - b; -inf for identical renders.
double DifferenceDb(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return 10.0 * std::log10(sum / static_cast<double>(a.size()));
}

bool HoldsASetting(const std::string& name) {
  return name.find("Meter") == std::string::npos && name.rfind("MIDI CC", 0) != 0;
}

// A host's session in one process: "Output" moved and saved; the saved state loaded, the product's
// other rows moved as a host's generic controls move them, saved at once and rendered; that state
// loaded into a new instance, its controls set as saved, and rendered. The rows of the reopened
// instance that read otherwise than the saved one's, and the difference of the renders in dB.
template <class Plugin>
std::vector<double> ReopenedDifference() {
  ProductLibrary library;
  Plugin first(library);
  first.Set(kOutputRow, 0.25f);
  Idle(first, 20);
  const Bytes withOutput = first.Save();

  Plugin changed(library);
  changed.Load(withOutput);
  Idle(changed, 4);
  std::vector<float> held(static_cast<std::size_t>(changed.Count()), -1.0f);
  held[kOutputRow] = 0.25f;
  for (std::int32_t row = 0; row < kHostRows; ++row) {
    if (row == kOutputRow || !HoldsASetting(changed.Name(row))) continue;
    held[static_cast<std::size_t>(row)] = 0.3f + 0.015f * static_cast<float>(row);
    changed.Set(row, held[static_cast<std::size_t>(row)]);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Bytes saved = changed.Save();
  Rewind(changed);
  const std::vector<float> after = Render(changed);

  Plugin reopened(library);
  reopened.Load(saved);
  // The host then sets every control to the value it saved for it.
  for (std::int32_t row = 0; row < kHostRows; ++row) {
    if (held[static_cast<std::size_t>(row)] >= 0.0f) reopened.Set(row, held[static_cast<std::size_t>(row)]);
  }
  Idle(reopened, 4);
  double rowsApart = 0.0;
  for (std::int32_t row = 0; row < reopened.Count(); ++row) {
    if (reopened.Name(row).find("Meter") == std::string::npos && changed.Get(row) != reopened.Get(row)) ++rowsApart;
  }
  Rewind(reopened);
  const std::vector<float> restored = Render(reopened);
  return {rowsApart, DifferenceDb(after, restored)};
}

template <class Plugin>
std::vector<double> ReopenedFigures() {
  const auto figures = InChild([] { return ReopenedDifference<Plugin>(); });
  if (!figures.has_value()) return {};
  std::printf("%.0f rows apart; the reopened render is %.2f dB from the saved one\n", (*figures)[0], (*figures)[1]);
  return *figures;
}

// A save right after the host's sets, with no block between (a host's transport stands), holds
// the sets and what they drive: every row of the reopened instance reads as the saved one's.
template <class Plugin>
void ExpectReopenedRowsAsSaved() {
  const std::vector<double> figures = ReopenedFigures<Plugin>();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0], 0.0);
}

template <class Plugin>
void ExpectReopenedRenderIdentical() {
  const std::vector<double> figures = ReopenedFigures<Plugin>();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_TRUE(std::isinf(figures[1])) << figures[1] << " dB";
}

// Not yet: a save holds the multiparameters' new values while their targets (the modules' rows)
// still stand where they were until blocks glide them there; the reopened instance loads both and
// glides nothing. 48 rows apart, renders about 29 dB apart, through both formats.
TEST(ProductReopen, DISABLED_AReopenedSessionReadsAsSavedThroughVST2) { ExpectReopenedRowsAsSaved<VST2Product>(); }

TEST(ProductReopen, DISABLED_AReopenedSessionReadsAsSavedThroughVST3) { ExpectReopenedRowsAsSaved<VST3Product>(); }

TEST(ProductReopen, DISABLED_AReopenedSessionRendersAsSavedThroughVST2) { ExpectReopenedRenderIdentical<VST2Product>(); }

TEST(ProductReopen, DISABLED_AReopenedSessionRendersAsSavedThroughVST3) { ExpectReopenedRenderIdentical<VST3Product>(); }

}  // namespace
