#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/parameters/YParameterOwner.h"

// The parameter a MIDI or note controller drives: its name, and the host row the name resolved to
// (-1 for none). Names of old settings resolve through the legacy-name translation.
struct YFeatureTarget {
  void Resolve(YParameterOwner& plugin) {
    row = parameterName.IsEmpty() ? -1 : plugin.TranslateLegacyParameterName(parameterName, nullptr);
  }
  bool Targets(const YParameterOwner& plugin, const YParameterBase* parameter) const {
    return row >= 0 && plugin.GetHostRowParameter(row) == parameter;
  }

  YString parameterName;
  std::int32_t row = -1;
};
