/*
 * Holds the settings of one MIDI controller and gives them to the plug-in's MIDI input as a
 * mapping. The constructor names the parameters and sets their ranges, Reset restores the
 * defaults, and Store saves or loads them in one pass through the same calls. The head shared with
 * the note controller is handled by ControllerParameters, and the rest is handled here.
 */
#include "modulation/midi/YMIDIController.h"

#include <algorithm>

#include "modulation/midi/ControllerParameters.h"
#include "modulation/midi/YMIDIControllerSources.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreSettings.h"

using namespace controller_parameters;

YMIDIController::YMIDIController(YAudioPlugin& owner, std::int32_t index) : YMIDITargetFeature(owner, index) {
  // Index 0 gives names such as "1 Invert".
  const std::int32_t n = index + 1;
  SetupSwitch(Invert, NameOf(n, "Invert"));
  Range.Value.Min = 0.0;
  Range.Value.Max = 1.0;
  Range.Value.Default = 1.0;
  Range.Value.Assign(1.0);
  Range.SetupContinuousParameter(nullptr, NameOf(n, "Range"), YString(), YString());
  Controller.Value.SetItems(kMIDIControllerSources, kMIDIControllerSourceCount);
  Controller.SetupEnumParameter(nullptr, NameOf(n, "Controller"), YString(), YString(), kDefaultSource);
}

void YMIDIController::Reset() {
  ResetHead(Head());
  Range.Value.Assign(std::clamp(Range.Value.Default, Range.Value.Min, Range.Value.Max));
  Invert.SetNormalized(Invert.GetDefaultNormalized());
  Controller.Value.Assign(kDefaultSource);
  Controller.RefreshAttachment();
  Channel = 0;
  RangeMode = 4;
  Interpolated = true;
  Trigger = false;
  Toggle = false;
}

void YMIDIController::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  // StoreHead may already have loaded the switch when it returns false, so a load resets
  // everything rather than keep half of the old settings.
  if (!StoreHead(context, Head())) {
    if (!saving) Reset();
    return;
  }
  Range.StoreUnderKey(context, "Range", 1.0);
  controller_parameters::StoreSwitch(context, "Invert", Invert);
  StoreInt32(context, "Channel", Channel, 0);
  // The enum value goes through a local integer, so a loaded number can be limited before it
  // reaches the parameter.
  std::int32_t source = Controller.Value.Get();
  StoreInt32(context, "Controller", source, kDefaultSource);
  // A source outside the list would index past the texts and the main controllers' table.
  if (!saving) Controller.Value.Assign(std::clamp(source, 0, kMIDIControllerSourceCount - 1));
  StoreInt32(context, "FullRange", RangeMode, 4);
  StoreBool(context, "Interpolated", Interpolated, true);
  StoreBool(context, "Trigger", Trigger, false);
  StoreBool(context, "Toggle", Toggle, false);
}

YParameter* YMIDIController::GetHostParameter(std::int32_t index) const {
  // The position in this list is the host row, so the order must stay and kParameterCount must
  // match it.
  YParameter* const parameters[kParameterCount] = {
      const_cast<YBoolParameter*>(&Enabled),        const_cast<YControllerLinkParameter*>(&Value),
      const_cast<YControllerLinkParameter*>(&MaxValue), const_cast<YFormattedParameter*>(&Range),
      const_cast<YBoolParameter*>(&Invert),         const_cast<YEnumParameter*>(&Controller)};
  return index >= 0 && index < kParameterCount ? parameters[index] : nullptr;
}

YMIDIControllerFeature::Mapping YMIDIController::GetMapping() const {
  // The mapping is a copy, so its user works with one set of values for as long as it holds it.
  Mapping m;
  m.value = Value.Value.Get();
  m.maxValue = MaxValue.Value.Get();
  m.range = Range.Value.Get();
  m.invert = Invert.Get();
  m.rangeMode = RangeMode;
  m.interpolated = Interpolated;
  m.trigger = Trigger;
  m.toggle = Toggle;
  return m;
}

bool YMIDIController::ExchangeToggleState(bool high) {
  // Returning the previous state lets the caller detect a change: false returned for a high input
  // means it has just gone high.
  const bool was = ToggleState;
  ToggleState = high;
  return was;
}
