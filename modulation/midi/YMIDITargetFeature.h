#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "modulation/midi/ControllerParameters.h"
#include "plugin/base/YPluginFeature.h"
#include "plugin/links/YControllerLinkParameter.h"
#include "plugin/parameters/YBoolParameter.h"

class YAudioPlugin;

// What a MIDI controller and a note controller share: a feature of its plug-in that, while Enabled
// is on, drives one host row of it, chosen by name, between Value and MaxValue (shown in the units
// of that row). A save writes nothing of a controller without a target.
class YMIDITargetFeature : public YPluginFeature {
 public:
  YMIDITargetFeature(const YMIDITargetFeature&) = delete;
  YMIDITargetFeature& operator=(const YMIDITargetFeature&) = delete;

  // YPluginFeature
  bool HasStoredContent() const override { return !TargetName.IsEmpty(); }
  void ResolveTargets(YParameterOwner& owner) override;
  bool TargetsParameter(const YParameterOwner& owner, const YParameterBase* parameter) const override;

  YBoolParameter Enabled;
  YControllerLinkParameter Value;
  YControllerLinkParameter MaxValue;

  std::int32_t TargetIndex = -1;
  YString TargetName;

 protected:
  // index is the controller's place in the plug-in (0 first); its parameters are named from index + 1.
  YMIDITargetFeature(YAudioPlugin& owner, std::int32_t index);
  ~YMIDITargetFeature() override = default;

  controller_parameters::ControllerHead Head();

  YAudioPlugin& plugin;
};
