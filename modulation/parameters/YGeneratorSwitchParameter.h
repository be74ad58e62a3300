#pragma once

#include "plugin/parameters/YBoolParameter.h"

class YSignalGenerator;

// A switch among a generator's options: a change is written, posted and applied as any switch's,
// then the generator hears of it; applying applies its settings.
class YGeneratorSwitchParameter : public YBoolParameter {
 public:
  YGeneratorSwitchParameter() = default;
  explicit YGeneratorSwitchParameter(bool& variable) : YBoolParameter(variable) {}

  bool SetNormalized(double x) override;
  void ApplyNormalized(double x) override;

  YSignalGenerator* Generator = nullptr;
};
