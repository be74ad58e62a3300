#include "foundation/signal/YSignalWindow.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/signal/YSignalWindowShapes.h"
#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

// Writes the type plus a ramp, and counts how often it was asked.
class CountingShapes : public YSignalWindowShapes {
 public:
  void Fill(float* values, std::int32_t length, std::int32_t type, double kaiserAttenuation) const override {
    ++fills;
    lastAttenuation = kaiserAttenuation;
    for (std::int32_t i = 0; i < length; ++i) values[i] = static_cast<float>(type) + 0.125f * i;
  }
  mutable int fills = 0;
  mutable double lastAttenuation = 0.0;
};

class SignalWindow : public testing::Test {
 protected:
  void SetUp() override { InstallSignalWindowShapes(&shapes); }
  void TearDown() override { InstallSignalWindowShapes(nullptr); }
  CountingShapes shapes;
  YSignalWindow window;
};

TEST_F(SignalWindow, GeneratesIntoAnAlignedPowerOfTwoTable) {
  window.SetKaiserAttenuation(170.0);
  window.Generate(5, 1, false);
  EXPECT_EQ(window.GetLength(), 5);
  EXPECT_EQ(window.GetCapacity(), 8);
  EXPECT_EQ(window.GetType(), 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(window.GetValues()) % 32, 0u);
  EXPECT_EQ(window.GetValues()[4], 1.5f);
  EXPECT_EQ(shapes.lastAttenuation, 170.0);
  // 1 + 1.125 + 1.25 + 1.375 + 1.5 and the sum of their squares.
  EXPECT_FLOAT_EQ(window.GetSum(), 6.25f);
  EXPECT_FLOAT_EQ(window.GetSumOfSquares(), 7.96875f);
  window.Generate(2, 0, false);
  EXPECT_EQ(window.GetCapacity(), 2);
  window.Generate(0, 3, false);
  EXPECT_EQ(window.GetCapacity(), 0);
  EXPECT_EQ(window.GetType(), 3);
  EXPECT_EQ(window.GetSum(), 0.0f);
  EXPECT_EQ(shapes.fills, 2);
}

TEST_F(SignalWindow, EnsureRegeneratesOnlyWhenTypeOrLengthChange) {
  window.Ensure(16, 2, false);
  window.Ensure(16, 2, false);
  EXPECT_EQ(shapes.fills, 1);
  window.Ensure(16, 2, true);
  EXPECT_EQ(shapes.fills, 1);
  window.Ensure(32, 2, false);
  EXPECT_EQ(shapes.fills, 2);
  window.Ensure(32, 4, false);
  EXPECT_EQ(shapes.fills, 3);
  EXPECT_EQ(window.GetValues()[31], 4.0f + 0.125f * 31);
}

TEST_F(SignalWindow, ComplementReplacesTheFirstHalf) {
  window.Generate(5, 0, true);
  // 1 - w[i + 2] for i < 2, the rest as generated.
  const float expected[5] = {1.0f - 0.25f, 1.0f - 0.375f, 0.25f, 0.375f, 0.5f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window.GetValues()[i], expected[i]) << i;
}

TEST_F(SignalWindow, AnUnknownTypeRaisesAfterRecordingIt) {
  try {
    window.Generate(8, 9, false);
    ADD_FAILURE() << "no exception";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), YString("Unknown signal window type."));
    EXPECT_EQ(error.GetCode(), 0);
  }
  EXPECT_EQ(window.GetType(), 9);
  EXPECT_EQ(window.GetLength(), 8);
  EXPECT_EQ(window.GetValues()[7], 0.0f);
  EXPECT_EQ(shapes.fills, 0);
  EXPECT_THROW(window.Generate(8, -1, false), YException);
  // Without values to fill, an unknown type only records.
  window.Generate(0, 12, false);
  EXPECT_EQ(window.GetType(), 12);
}

TEST_F(SignalWindow, RaisesWithoutInstalledShapes) {
  InstallSignalWindowShapes(nullptr);
  try {
    window.Generate(4, 0, false);
    ADD_FAILURE() << "no exception";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), YString("Service \"generate signal window\" is not implemented."));
    EXPECT_EQ(error.GetCode(), 1);
  }
}

}  // namespace
