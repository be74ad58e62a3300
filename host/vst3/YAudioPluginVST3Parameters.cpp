/*
 * Builds the table of parameters the host sees and answers its questions about them.
 * CreateParameters lays out the ids: the plug-in's rows from 0 up, one bypass switch, and a
 * parameter for each MIDI controller and channel. Values the host sets here are only held in
 * pendingValues, where getParamNormalized finds them first, until the processing clears them; the
 * plug-in itself takes changes from the processing call. Calls that look up a row open it through
 * HostRow and carry on without it when it cannot be had.
 */
#include <algorithm>
#include <cmath>

#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "host/vst3/VST3Text.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

// The host counts the steps between values, not the values: 5 values give 4 steps, a switch with 2
// gives 1, and 0 or 1 value gives 0, which means continuous.
std::int32_t StepCountFor(std::int32_t values) { return values >= 2 ? values - 1 : 0; }

double FiniteNormalized(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

// A reading is shown but not set; a hidden row is neither (hidden implies read-only to hosts).
std::int32_t HostFlagsOf(YParameterBase::HostAccess access) {
  switch (access) {
    case YParameterBase::HostAccess::Output:
      return vst3::ParameterInfo::kIsReadOnly;
    case YParameterBase::HostAccess::Hidden:
      return vst3::ParameterInfo::kIsReadOnly | vst3::ParameterInfo::kIsHidden;
    case YParameterBase::HostAccess::Automatable:
      break;
  }
  return vst3::ParameterInfo::kCanAutomate;
}

}  // namespace

// A plug-in with an input bus gets one set of controller parameters, others 16. Registration, MIDI
// assignment and the decoding of ids in processing all use this answer, so it must stay the same
// between them.
std::int32_t YAudioPluginVST3Adapter::GetMIDIChannelCount() const {
  const YAudioPlugin* plugin = GetPlugin();
  return plugin != nullptr && plugin_calls::GetBusLayout(*plugin).inputBuses >= 1 ? 1 : 16;
}

namespace {

// The row of an id below the MIDI controller rows; -1 (no row) for the others.
std::int32_t RowOf(vst3::ParamID id) {
  return id < YAudioPluginVST3Adapter::kMIDIControllerBaseID ? static_cast<std::int32_t>(id) : -1;
}

}  // namespace

void YAudioPluginVST3Adapter::CreateParameters() {
  YAudioPlugin& plugin = *GetPlugin();
  parameters.Clear();
  // The cap keeps row ids below the first controller id, so the two ranges cannot overlap.
  const std::int32_t count =
      std::min(plugin_calls::CountHostRows(plugin), static_cast<std::int32_t>(kMIDIControllerBaseID));
  // Room for the rows, bypass and the controllers: 10 rows with 16 channels and 130 controllers
  // need 10 + 1 + 2080 = 2091 entries.
  parameters.Reserve(count + 1 + vst3::kCountCtrlNumber * GetMIDIChannelCount());
  for (std::int32_t i = 0; i < count; ++i) {
    YString title;
    std::int32_t values = 0;
    double defaultValue = 0.0;
    std::int32_t flags = vst3::ParameterInfo::kCanAutomate;
    if (const plugin_calls::HostRow row(plugin, i); row) {
      title = row.GetName();
      values = row->GetStepCount();
      defaultValue = FiniteNormalized(static_cast<float>(row->GetDefaultNormalized()));
      flags = HostFlagsOf(row->Access);
    }
    // A row that could not be opened is still added, with an empty title, so that table index and
    // id stay equal to the row number.
    parameters.Add(static_cast<vst3::ParamID>(i), title, StepCountFor(values), defaultValue, flags);
  }
  // The processing ignores row ids from this count up, and hostKnownValues is sized to match.
  registeredRows = count;
  hostKnownValues.Resize(count);
  parameters.Add(kBypassID, YString("Bypass"), 1, 0.0, vst3::ParameterInfo::kCanAutomate | vst3::ParameterInfo::kIsBypass);
  for (std::int32_t c = 0; c < vst3::kCountCtrlNumber; ++c) {
    const std::int32_t channels = GetMIDIChannelCount();
    for (std::int32_t ch = 0; ch < channels; ++ch) {
      const YString title = channels == 1
                                ? StartFormat(YString("MIDI CC {0}")).ArgInt(c).GetResult()
                                : StartFormat(YString("MIDI CC {0} channel {1}")).ArgInt(c).ArgInt(ch + 1).GetResult();
      // No flags: the host is not offered these for automation. The title counts channels from 1,
      // the id from 0.
      parameters.Add(MIDIControllerID(ch, c), title, 0, 0.0, 0);
    }
  }
}

vst3::tresult YAudioPluginVST3Adapter::getParameterInfo(std::int32_t index, vst3::ParameterInfo* info) {
  return info != nullptr && parameters.GetInfo(index, *info) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::ParamValue YAudioPluginVST3Adapter::getParamNormalized(vst3::ParamID id) {
  return Guarded("YAudioPluginVST3Adapter::getParamNormalized", 0.0, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return 0.0;
    double value = 0.0;
    // The host must read back what it just set, even before a block has taken it.
    if (pendingValues.Find(id, value)) return value;
    if (id == kBypassID) return plugin_calls::IsBypassed(*plugin) ? 1.0 : 0.0;
    if (id >= kMIDIControllerBaseID) return 0.0;
    return FiniteNormalized(plugin_calls::ReadHostRowValue(*plugin, RowOf(id)));
  });
}

vst3::tresult YAudioPluginVST3Adapter::setParamNormalized(vst3::ParamID id, vst3::ParamValue value) {
  // A value the host cannot mean is neither remembered nor answered; one past an end is that end.
  if (!std::isfinite(value)) return vst3::kResultFalse;
  value = std::clamp(value, 0.0, 1.0);
  NoteStateChange();
  const bool registered = parameters.Contains(id);
  pendingValues.Set(id, value);
  return registered ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult YAudioPluginVST3Adapter::getParamStringByValue(vst3::ParamID id, vst3::ParamValue value, char16_t* text) {
  if (text == nullptr) return vst3::kResultFalse;
  // Ends the string first, so the caller has an empty text even if the lookup fails.
  text[0] = 0;
  return Guarded("YAudioPluginVST3Adapter::getParamStringByValue", vst3::tresult{vst3::kResultFalse}, [&] {
    YAudioPlugin* plugin = GetPlugin();
    YString shown;
    if (plugin == nullptr) {
    } else if (id == kBypassID) {
      shown = plugin_calls::IsBypassed(*plugin) ? YString("On") : YString("Off");
    } else if (id >= kMIDIControllerBaseID) {
      shown = FormatDouble(std::isfinite(value) ? value : 0.0, 4);
    } else if (const plugin_calls::HostRow row(*plugin, RowOf(id)); row) {
      shown = row->GetTextForNormalized(FiniteNormalized(value));
    }
    WriteVST3Text(text, 128, shown);
    return vst3::tresult{vst3::kResultOk};
  });
}

vst3::tresult YAudioPluginVST3Adapter::getParamValueByString(vst3::ParamID id, char16_t* text, vst3::ParamValue* value) {
  if (value == nullptr) return vst3::kResultFalse;
  *value = 0.0;
  return Guarded("YAudioPluginVST3Adapter::getParamValueByString", vst3::tresult{vst3::kResultFalse}, [&] {
    const YString typed = ReadVST3Text(text, 4096);
    // The same try of the table lock as the other queries: the table may be rebuilt meanwhile.
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return vst3::tresult{vst3::kResultOk};
    // Controller ids have no row: the value stays 0.0 and the call still succeeds.
    if (const plugin_calls::HostRow row(*plugin, RowOf(id)); row) *value = FiniteNormalized(row->ParseNormalized(typed));
    return vst3::tresult{vst3::kResultOk};
  });
}

// With a single channel set, all 16 MIDI channels share its parameters: controller 7 on channel 5
// gets the id of controller 7 on channel 0.
vst3::tresult YAudioPluginVST3Adapter::getMidiControllerAssignment(std::int32_t, std::int16_t channel,
                                                                   std::int16_t controller, vst3::ParamID* id) {
  // Controllers from 130 up (program change, poly pressure, system messages) and channels beyond
  // 16 have no parameter; another one's id would be wrong.
  if (id == nullptr || controller < 0 || controller >= vst3::kCountCtrlNumber || channel < 0 || channel > 15) {
    return vst3::kResultFalse;
  }
  *id = MIDIControllerID(GetMIDIChannelCount() > 1 ? channel : 0, controller);
  return vst3::kResultOk;
}

void YAudioPluginVST3Adapter::UpdateParameterNames() {
  Guarded("YAudioPluginVST3Adapter::UpdateParameterNames", [&] {
    YAudioPlugin* plugin = GetPlugin();
    vst3::IComponentHandler* handler = GetComponentHandler();
    if (handler == nullptr || plugin == nullptr) return;
    const std::int32_t count = plugin_calls::CountHostRows(*plugin);
    // Rows added since registration are unknown to the host and are left out. Rows come first in
    // the table, so i serves as both index and id.
    for (std::int32_t i = 0; i < count && i < registeredRows; ++i) {
      YString title;
      std::int32_t values = 0;
      if (const plugin_calls::HostRow row(*plugin, i); row) {
        title = row.GetName();
        values = row->GetStepCount();
      }
      parameters.Rename(i, title, StepCountFor(values));
    }
    handler->restartComponent(vst3::kParamValuesChanged | vst3::kParamTitlesChanged);
  });
}
