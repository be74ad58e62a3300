/*
 * Sets up a controller's switch and its two linked values, and turns the stored target name into
 * the host row index that TargetsParameter compares.
 */
#include "modulation/midi/YMIDITargetFeature.h"

#include "plugin/base/YAudioPlugin.h"

using namespace controller_parameters;

YMIDITargetFeature::YMIDITargetFeature(YAudioPlugin& owner, std::int32_t index) : plugin(owner) {
  const std::int32_t n = index + 1;
  SetupSwitch(Enabled, NameOf(n, "Enabled"));
  // TargetIndex is still -1 here; its address is passed rather than that number.
  SetupLinkedValue(Value, NameOf(n, "Value"), 0.0, owner, &TargetIndex);
  SetupLinkedValue(MaxValue, NameOf(n, "MaxValue"), 1.0, owner, &TargetIndex);
}

void YMIDITargetFeature::ResolveTargets(YParameterOwner& owner) {
  // With an empty name the index stays as it was.
  if (!TargetName.IsEmpty()) TargetIndex = ResolveTarget(owner, TargetName);
}

bool YMIDITargetFeature::TargetsParameter(const YParameterOwner& owner, const YParameterBase* parameter) const {
  return IsTarget(owner, TargetIndex, parameter);
}

ControllerHead YMIDITargetFeature::Head() { return {plugin, Enabled, TargetName, TargetIndex, Value, MaxValue}; }
