/*
 * The version is read once from the main parameter, so its modulation rows carry that number
 * whatever their own Version holds.
 */
#include "modulation/parameters/RegisterParameterForHost.h"

#include "plugin/parameters/YParameterOwner.h"

void RegisterParameterForHost(YParameterOwner& plugin, YParameter& parameter, const YString& group) {
  const std::int32_t version = parameter.Version;
  ForEachHostRow(parameter, [&](YParameter& row) { plugin.AddHostParameter(&row, group, version, -1, true); });
}
