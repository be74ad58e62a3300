#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProductVST3Instance.h"
#include "product/ProductHostNames.h"

namespace product_vst3_side_mid_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;
constexpr std::int32_t kBlock = 512;

constexpr std::int32_t kBlocks = 120;

// A tone at frequency over the whole render, the same for every render of that frequency.
std::vector<float> Tone(double frequency) {
  std::vector<float> tone(kBlocks * kBlock);
  for (std::int32_t n = 0; n < kBlocks * kBlock; ++n)
    tone[n] = static_cast<float>(0.1 * std::sin(2.0 * kPi * frequency * (static_cast<double>(n) / kRate)));
  return tone;
}

// The mid and the side level, in dB, that the product gives a tone, sent as pure mid (sideSign 1:
// left = right) or pure side (-1: left = -right), with row set to value.
struct Levels {
  double mid;
  double side;
};

Levels Render(TestHostApplication& host, FakeComponentHandler& handler, vst3::ParamID row, double value,
              const std::vector<float>& tone, float sideSign) {
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start(kRate, kBlock);
  FakeParameterChanges changes;
  changes.Add(row, {{0, value}});
  StereoBlock block(kBlock);
  double mid = 0.0;
  double side = 0.0;
  for (std::int32_t b = 0; b < kBlocks; ++b) {
    block.FillInput([&](std::int32_t c, std::int32_t i) {
      const float x = tone[b * kBlock + i];
      return c == 0 ? x : sideSign * x;
    });
    block.data.inputParameterChanges = b == 0 ? &changes : nullptr;
    kelvory.processor->process(&block.data);
    // The second half, after the ramps and the filters settled.
    if (b < kBlocks / 2) continue;
    for (std::int32_t i = 0; i < kBlock; ++i) {
      const double m = 0.5 * (block.out[0][i] + block.out[1][i]);
      const double s = 0.5 * (block.out[0][i] - block.out[1][i]);
      mid += m * m;
      side += s * s;
    }
  }
  return {10.0 * std::log10(mid + 1e-30), 10.0 * std::log10(side + 1e-30)};
}

// Each of the eight Side / Mid items raises the mid and lowers the side around its frequency.
TEST(ProductSideMid, EveryItemMovesMidAndSideApart) {
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  const double frequencies[8] = {100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 6400.0, 12000.0};
  for (std::int32_t k = 0; k < 8; ++k) {
    const auto row = static_cast<vst3::ParamID>(19 + k);
    SCOPED_TRACE(kProductHostNames[row]);
    const std::vector<float> tone = Tone(frequencies[k]);
    const double midGain =
        Render(host, handler, row, 0.75, tone, 1.0f).mid - Render(host, handler, row, 0.5, tone, 1.0f).mid;
    const double sideGain =
        Render(host, handler, row, 0.75, tone, -1.0f).side - Render(host, handler, row, 0.5, tone, -1.0f).side;
    EXPECT_GT(midGain, 1.0);
    EXPECT_LT(sideGain, -1.0);
  }
}

}  // namespace

}  // namespace product_vst3_side_mid_test
