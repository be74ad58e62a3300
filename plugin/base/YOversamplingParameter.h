#pragma once

#include <cstdint>

#include "plugin/parameters/YIntParameter.h"

// The oversampling choice: a setting index 0 to 14 shown as the factor it selects, "1x" to "1024x".
class YOversamplingParameter : public YIntParameter {
 public:
  static constexpr std::int32_t kSettingCount = 15;
  static constexpr std::int32_t kFactors[kSettingCount] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 32, 64, 128, 256, 512, 1024};

  explicit YOversamplingParameter(std::int32_t& variable);

  // The factor of a setting index, the index clamped to 0..14 first.
  static std::int32_t FactorFor(std::int32_t index);
  // "1x" to "1024x"; an index outside the settings names the nearest one.
  static YString TextFor(std::int32_t index);

  YString GetText() const override { return TextFor(Value.Get()); }
  YString GetTextForNormalized(double x) const override;
  // "4x", "4" or "x4" select the setting of that factor; any other text keeps the current one.
  double ParseNormalized(const YString& text) const override;
};
