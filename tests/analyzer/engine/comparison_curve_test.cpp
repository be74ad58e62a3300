/*
 * Checks that a comparison curve creates its storage only when needed. Source curves with
 * different contents are copied into targets with and without storage, and both the presence of
 * storage and the bits of the values are compared.
 */
#include "analyzer/engine/YComparisonCurve.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "analyzer/engine/SpectrumAnalyzerSettings.h"

namespace {

constexpr int kPoints = YComparisonCurve::kPoints;

// How the source curve is filled before it is copied: not at all, zeros, -0 or values.
enum class Fill { None, Zeros, NegativeZeros, Values };

// For None, Made is not called, so the curve comes back without storage; the other fills have
// storage even when it holds only zeros.
YComparisonCurve Filled(Fill fill) {
  YComparisonCurve curve;
  if (fill == Fill::None) return curve;
  float* values = curve.Made();
  for (int i = 0; i < kPoints; ++i) {
    values[i] = fill == Fill::Zeros ? 0.0f : fill == Fill::NegativeZeros ? -0.0f : 0.25f + 0.001f * static_cast<float>(i);
  }
  return curve;
}

TEST(ComparisonCurve, CopiesKeepEveryBitAndMakeStorageOnlyForAnythingButZeros) {
  const struct {
    const char* name;
    Fill fill;
    bool made;
  } cases[] = {{"never made", Fill::None, false},
               {"zeros", Fill::Zeros, false},
               {"negative zeros", Fill::NegativeZeros, true},
               {"values", Fill::Values, true}};
  for (const auto& c : cases) {
    const YComparisonCurve from = Filled(c.fill);
    for (const bool targetMade : {false, true}) {
      YComparisonCurve to = Filled(targetMade ? Fill::Values : Fill::None);
      const float* before = to.Read();
      to = from;
      // Assignment can add storage but does not remove it: zeros copied onto a made target leave
      // it made, with its values overwritten.
      EXPECT_EQ(to.IsMade(), c.made || targetMade) << c.name << " " << targetMade;
      if (targetMade) {
        EXPECT_EQ(to.Read(), before) << c.name << ": made storage stays where it is";
      }
      for (int i = 0; i < kPoints; ++i) {
        // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(to.Read()[i]), std::bit_cast<std::uint32_t>(from.Read()[i]))
            << c.name << " " << targetMade << " " << i;
      }
    }
    const YComparisonCurve copied(from);
    EXPECT_EQ(copied.IsMade(), c.made) << c.name;
  }
}

TEST(ComparisonCurve, SettingsKeptApartFromAnAnalyzerHoldNone) {
  YSpectrumAnalyzerSettings settings;
  EXPECT_FALSE(settings.comparison.IsMade());
  // Through a const reference only const members can be called, so this read cannot take a path
  // that creates storage.
  const YSpectrumAnalyzerSettings& reading = settings;
  EXPECT_EQ(reading.comparison[0] + reading.comparison[kPoints - 1], 0.0f);
  EXPECT_FALSE(settings.comparison.IsMade()) << "read";
}

}  // namespace
