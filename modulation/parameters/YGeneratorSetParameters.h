#pragma once

#include <utility>

#include "modulation/parameters/NotifyGenerator.h"
#include "modulation/parameters/YFloatPercentParameter.h"
#include "modulation/parameters/YGeneratorBound.h"
#include "modulation/parameters/YGeneratorPercentParameter.h"
#include "modulation/parameters/YGeneratorRefreshSource.h"
#include "modulation/parameters/YGeneratorSignalling.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"

// The kinds of a generator's optional shape parameters that hosts, links and multiparameters move.
// The continuous ones write the generator's applied setting and leave the table rebuild to the GUI
// thread; the one-value kinds (a step's shape, "Invert") write the generator's only copy.

// One of the generator's harmonics settings: a host change also has the harmonics rendered anew.
class YGeneratorHarmonicPercentParameter : public YGeneratorPercentParameter {
 public:
  YGeneratorHarmonicPercentParameter() { RendersHarmonics = true; }
};

// A magnitude or a phase of the generator's harmonic tables, held in floats.
using YGeneratorHarmonicTableParameter = YGeneratorSignalling<YGeneratorBound<YFloatPercentParameter>>;

// A setting with one copy: the value itself is what the table is built from.
template <class Base>
class YGeneratorOneValueParameter : public Base, public YGeneratorRefreshSource {
 public:
  bool SetNormalized(double x) override {
    const bool changed = Base::SetNormalized(x);
    SignalGeneratorFromHost(Generator);
    return changed;
  }

  YSignalGenerator* Generator = nullptr;
};

using YGeneratorStepTypeParameter = YGeneratorOneValueParameter<YEnumParameter>;
using YGeneratorInvertParameter = YGeneratorOneValueParameter<YBoolParameter>;
