#pragma once

#include <cstdint>

// The process-wide wave and step shapes every signal generator mixes from, built once on first use
// (any thread; later callers wait for the first build) and kept until exit.
struct ShapeCatalogue {
  static constexpr std::int32_t kLength = 8192;
  static constexpr std::int32_t kCount = 16;
  static constexpr std::int32_t kStepLength = 1024;
  static constexpr std::int32_t kStepCount = 37;

  float Shapes[kCount][kLength];
  // 4096 × +1, 4096 × −1: the square wave "Rectangle" is ramped from.
  float HardSquare[kLength];
  float Steps[kStepCount][kStepLength];
  const char* Names[kCount];
  const char* StepNames[kStepCount];

  // The indices the editors offer as presets.
  static constexpr double kSine = 5.0;
  static constexpr double kTriangle = 1.0;
  static constexpr double kRectangle = 11.0;
  static constexpr double kSaw = 13.0;

  static const ShapeCatalogue& Get();
  // How many times the catalogue was built in this process (1 once anyone asked).
  static std::int32_t GetBuildCount();
};
