#pragma once

#include <utility>

#include "modulation/parameters/NotifyGenerator.h"

class YSignalGenerator;

// A parameter kind bound to a generator setting: every setting of it tells the generator (also
// one that changes nothing), and applying it applies the generator's edited settings.
template <class Base>
class YGeneratorParameterOf : public Base {
 public:
  template <class... Arguments>
  explicit YGeneratorParameterOf(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  bool SetNormalized(double x) override {
    const bool changed = Base::SetNormalized(x);
    NotifyGenerator(Generator, Harmonics);
    return changed;
  }
  void ApplyNormalized(double x) override {
    Base::ApplyNormalized(x);
    ApplyGenerator(Generator);
  }

  YSignalGenerator* Generator = nullptr;

 protected:
  // With harmonics, the generator's harmonics are regenerated too.
  bool Harmonics = false;
};
