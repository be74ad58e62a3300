/*
 * Each parameter object is bound by reference to a plain value field beside it; the constructor
 * gives the parameters their limits, names and defaults, and Store then passes one context through
 * them in turn. The limits, items and defaults are put in place before the matching setup call.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YGainParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/store/YStoreContext.h"

// The settings of one equalizer band as a module declares them: one parameter of every kind, each
// at its default, for tests that store whole modules.
class BandSettings {
 public:
  // Index order matters: the setup passes 0 for the type, which is "Peak", and the count given to
  // SetItems has to match this array.
  static constexpr const char* kTypes[3] = {"Peak", "LowShelf", "HighShelf"};

  BandSettings() {
    order.Value.Min = 1;
    order.Value.Max = 8;
    order.Setup(nullptr, YString("Order"), YString(), YString(), 2);
    enabled.SetupBoolParameter(nullptr, YString("Enabled"), YString(), YString(), true, 0, true);
    type.Value.SetItems(kTypes, 3);
    type.SetupEnumParameter(nullptr, YString("Type"), YString(), YString(), 0);
    frequency.Value.Min = 20.0;
    frequency.Value.Max = 20000.0;
    // Assigns right to left, so the bound field and the declared default both become 1000.0.
    frequency.Value.Default = frequencyValue = 1000.0;
    frequency.SetupContinuousParameter(nullptr, YString("Frequency"), YString("Freq"), YString());
    gain.SetupContinuousParameter(nullptr, YString("Gain"), YString(), YString());
    mix.Value.Default = mixValue = 1.0;
    mix.SetupContinuousParameter(nullptr, YString("Mix"), YString(), YString());
  }

  void Store(const YStoreContext& context, bool generic = false) {
    // Saving and loading share this one sequence, so both meet the parameters in the same order.
    for (YParameter* parameter : std::initializer_list<YParameter*>{&order, &enabled, &type, &frequency, &gain, &mix}) {
      parameter->Store(context, generic);
    }
  }

  std::int32_t orderValue = 0;
  bool enabledValue = false;
  std::int32_t typeValue = 0;
  double frequencyValue = 0.0;
  double gainValue = 0.0;
  double mixValue = 0.0;
  // Declared after the value fields, whose initializers have therefore run by the time these
  // parameters bind to them.
  YIntParameter order{orderValue};
  YBoolParameter enabled{enabledValue};
  YEnumParameter type{typeValue};
  YFormattedParameter frequency{frequencyValue};
  YGainParameter gain{gainValue, -24.0, 24.0};
  YPercentParameter mix{mixValue};
};
