#pragma once

#include "foundation/text/YString.h"
#include "modulation/parameters/YParameterModulation.h"
#include "plugin/parameters/YParameter.h"

class YParameterOwner;

// Hands add the parameter and, when it owns a voice modulation, its 18 rows (Depth, Analog
// drift, then the amounts A1 to D4), in the order hosts see them.
template <class AddRow>
void ForEachHostRow(YParameter& parameter, AddRow&& add) {
  add(parameter);
  if (YParameterModulation* modulation = GetParameterModulation(parameter)) modulation->RegisterForHost(add);
}

// Registers the parameter in the plug-in's host table under the group, followed by its
// modulation's rows under the same group, each with the parameter's version.
void RegisterParameterForHost(YParameterOwner& plugin, YParameter& parameter, const YString& group);
