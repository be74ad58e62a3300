/*
 * Computes the fixed tables of waveforms and step shapes that RenderShape and RenderSteps read.
 * The first call to Get builds them all and later calls return the same object, so readers need no
 * lock of their own. The noise tables use fixed integer arithmetic instead of a random source,
 * which makes them the same in each run.
 */
#include "modulation/generator/ShapeCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kShapeLength = ShapeCatalogue::kLength;
std::atomic<std::int32_t> buildCount{0};

// Builds a whole period from its first quarter: the second quarter mirrors it and the second half
// negates the first. The callback gets both the angle and the index, which runs from 1 to a
// quarter of the length inclusive. Entries 0 and the middle are set to zero directly, so quarter
// is not called for them.
template <class F>
void Symmetric(float* table, F quarter) {
  table[0] = 0.0f;
  table[kShapeLength / 2] = 0.0f;
  for (std::int32_t j = 1; j <= kShapeLength / 4; ++j) {
    const float v = static_cast<float>(quarter(j * 2.0 * kPi / kShapeLength, j));
    table[j] = v;
    table[kShapeLength / 2 - j] = v;
    table[kShapeLength / 2 + j] = -v;
    table[kShapeLength - j] = -v;
  }
}

void BuildWaveShapes(ShapeCatalogue& c) {
  static const char* const names[ShapeCatalogue::kCount] = {
      "Exponential", "Triangle", "Sine power 8", "Sine power 4", "Sine square", "Sine",
      "Harmonics", "More harmonics", "Disharmonics", "Sine square root", "Sine 4-root",
      "Rectangle", "Rect-saw", "Saw", "Noise", "Mess"};
  std::copy(names, names + ShapeCatalogue::kCount, c.Names);
  // The divisor 2048 is a quarter of the length, so the curve reaches 1 at its peak.
  Symmetric(c.Shapes[0], [](double, std::int32_t j) { return std::pow(j / 2048.0, 4.0); });
  Symmetric(c.Shapes[1], [](double, std::int32_t j) { return j / 2048.0; });
  Symmetric(c.Shapes[2], [](double p, std::int32_t) { return std::pow(std::sin(p), 8.0); });
  Symmetric(c.Shapes[3], [](double p, std::int32_t) { return std::pow(std::sin(p), 4.0); });
  Symmetric(c.Shapes[4], [](double p, std::int32_t) { return std::pow(std::sin(p), 2.0); });
  Symmetric(c.Shapes[5], [](double p, std::int32_t) { return std::sin(p); });
  Symmetric(c.Shapes[9], [](double p, std::int32_t) { return std::sqrt(std::sin(p)); });
  Symmetric(c.Shapes[10], [](double p, std::int32_t) { return std::pow(std::sin(p), 0.2); });
  std::uint32_t noise = 0;
  for (std::int32_t i = 0; i < kShapeLength; ++i) {
    const double t = 2.0 * kPi * i / kShapeLength;
    const float h = static_cast<float>(0.5 * std::sin(t) + 0.3 * std::sin(2 * t) + 0.1 * std::sin(4 * t));
    c.Shapes[6][i] = h;
    c.Shapes[7][i] = static_cast<float>(h + 0.05 * std::sin(8 * t) + 0.02 * std::sin(16 * t));
    c.Shapes[8][i] = static_cast<float>(0.3 * std::sin(t) +
                                        0.2 * (std::sin(1.1 * t) + std::sin(1.2 * t) + std::sin(1.3 * t)) +
                                        0.1 * std::sin(1.4 * t));
    c.HardSquare[i] = i < kShapeLength / 2 ? 1.0f : -1.0f;
    c.Shapes[11][i] = c.HardSquare[i];
    // This stays at 1 up to entry 2048, falls to -1 at entry 6144 and remains there.
    c.Shapes[12][i] = static_cast<float>(std::clamp(2.0 - i / 2048.0, -1.0, 1.0));
    c.Shapes[13][i] = static_cast<float>(1.0 - i / 4096.0);
    noise = noise * 214013u + 2531011u;
    std::uint32_t r = (noise >> 16) & 0x7FFFu;
    // The largest draw would give exactly 1, so it is folded to 0 and the noise stays in the range
    // from -1 to just below 1.
    if (r == 32767u) r = 0;
    c.Shapes[14][i] = static_cast<float>(r * 2.0 / 32767.0 - 1.0);
    // The product wraps modulo 2^32, which scatters neighbouring indexes. The remainder then maps
    // to -1 up to just below 1.
    const std::uint32_t mess = (static_cast<std::uint32_t>(i) * 1111917978u) ^ 0xCCDD1122u;
    c.Shapes[15][i] = static_cast<float>((mess % 1000000u) * 2e-6 - 1.0);
  }
  // The partials at 1.1 to 1.4 times the base do not complete whole cycles within the period.
  // Fading 1024 entries at both ends to zero makes the ends meet.
  for (std::int32_t i = 0; i < 1024; ++i) {
    c.Shapes[8][i] *= static_cast<float>(i / 1023.0);
    c.Shapes[8][kShapeLength - 1 - i] *= static_cast<float>(i / 1023.0);
  }
  // The rectangle gets ramps of 16 entries from 0 to full level on both sides of each jump, while
  // HardSquare keeps the abrupt edges.
  for (std::int32_t e = 0; e <= 15; ++e) {
    const float v = static_cast<float>(e / 15.0);
    c.Shapes[11][e] = v;
    c.Shapes[11][kShapeLength / 2 - 1 - e] = v;
    c.Shapes[11][kShapeLength / 2 + e] = -v;
    c.Shapes[11][kShapeLength - 1 - e] = -v;
  }
}

void BuildStepShapes(ShapeCatalogue& c) {
  static const char* const names[ShapeCatalogue::kStepCount] = {
      "Default", "Linear up", "Linear down", "Sqr up", "Sqr down", "4th up", "4th down",
      "SqrRoot up", "SqrRoot down", "1/4th up", "1/4th down", "Sine up", "Sine down",
      "Step left smooth", "Step right smooth", "Step left", "Step right", "Saw", "Saw down",
      "Sine saw", "Sine saw down", "Wobble 1", "Wobble 2", "Wobble 3", "Wobble 4", "Wobble 1",
      "Wobble 2", "Wobble 3", "Wobble 4", "Wobble 1 mirror", "Wobble 2 mirror", "Wobble 3 mirror",
      "Wobble 4 mirror", "Wobble 1 mirror", "Wobble 2 mirror", "Wobble 3 mirror", "Wobble 4 mirror"};
  std::copy(names, names + ShapeCatalogue::kStepCount, c.StepNames);
  constexpr std::int32_t L = ShapeCatalogue::kStepLength;
  auto frac = [](double v) { return v - std::floor(v); };
  for (std::int32_t i = 0; i < L; ++i) {
    // Dividing by 1023 makes the last entry exactly 1, so the rising shapes reach their full
    // value.
    const double x = i / 1023.0;
    auto set = [&](std::int32_t index, double v) { c.Steps[index][i] = static_cast<float>(v); };
    set(0, 1.0);
    set(1, x);
    set(3, x * x);
    set(5, std::pow(x, 4.0));
    set(7, std::sqrt(x));
    set(9, std::pow(x, 0.25));
    set(11, 0.5 - 0.5 * std::cos(kPi * x));
    set(13, std::pow(0.5 + 0.5 * std::sin(kPi * x), 8.0));
    set(15, i < 512 ? 0.0 : 1.0);
    set(17, 1.0 - std::fabs(2.0 * x - 1.0));
    set(18, std::fabs(2.0 * x - 1.0));
    set(19, 0.5 - 0.5 * std::cos(2.0 * kPi * x));
    set(20, 0.5 + 0.5 * std::cos(2.0 * kPi * x));
    set(21, std::pow(x, 1.6));
    set(25, std::pow(x, 0.625));
    // These repeat the curves of 21 and 25 k times per step, with a level growing from 0.8 to 1.
    // For k = 2 and x = 0.75, frac gives 0.5 and entry 22 gets about 0.33 * 0.95 = 0.31.
    for (std::int32_t k = 2; k <= 4; ++k) {
      set(20 + k, std::pow(frac(k * x), 1.6) * (0.8 + 0.2 * x));
      set(24 + k, std::pow(frac(k * x), 0.625) * (0.8 + 0.2 * x));
    }
  }
  auto reverse = [&](std::int32_t to, std::int32_t from) {
    std::reverse_copy(c.Steps[from], c.Steps[from] + L, c.Steps[to]);
  };
  // Reversal has to wait until the loop above has filled the sources completely. Odd shapes 1 to
  // 15 give the even ones after them; 17 to 20 were set directly.
  for (std::int32_t up = 1; up <= 15; up += 2) reverse(up + 1, up);
  // Shapes 21 to 24 are mirrored into 29 to 32, and 25 to 28 into 33 to 36.
  for (std::int32_t k = 0; k < 4; ++k) {
    reverse(29 + k, 21 + k);
    reverse(33 + k, 25 + k);
  }
}

ShapeCatalogue* Build() {
  auto* c = new ShapeCatalogue();  // kept for the process's life
  BuildWaveShapes(*c);
  BuildStepShapes(*c);
  buildCount.fetch_add(1);
  return c;
}

}  // namespace

const ShapeCatalogue& ShapeCatalogue::Get() {
  // Initialization of a local static runs once even if several threads arrive together; the others
  // wait until the tables are complete.
  static const ShapeCatalogue* const catalogue = Build();
  return *catalogue;
}

// Reads 0 until the first Get has built the tables and 1 afterwards.
std::int32_t ShapeCatalogue::GetBuildCount() { return buildCount.load(); }
