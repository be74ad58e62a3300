/*
 * Carries news from the plug-in to the host, such as parameter edits, MIDI output and latency
 * changes, and answers the host's calls for the view, the unit and the program list. Values sent
 * for rows are first noted in hostKnownValues, by which the processing recognises their echo.
 * Restarts that cannot run at once leave an atomic flag set, and OnTimer tries them again later.
 * MIDI events wait in midiOutput until a processed block hands them to the host.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "host/vst3/VST3Text.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YVST3Editor.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioThreadScope.h"

void YAudioPluginVST3Adapter::BeginParameterEdit(std::int32_t index) {
  if (vst3::IComponentHandler* handler = GetComponentHandler()) handler->beginEdit(static_cast<vst3::ParamID>(index));
}

void YAudioPluginVST3Adapter::SendParameterValue(std::int32_t index, double value) {
  SendToHost(index, value, std::nullopt);
}

// hostSets is the count of host sets seen when the value was read. If the host has set the row
// since, nothing is sent and the result is false, so an old reading does not overwrite the host's
// newer value.
bool YAudioPluginVST3Adapter::RefreshParameterValue(std::int32_t index, double value, std::uint32_t hostSets) {
  return SendToHost(index, value, hostSets);
}

bool YAudioPluginVST3Adapter::SendToHost(std::int32_t index, double value, std::optional<std::uint32_t> unlessSetSince) {
  vst3::IComponentHandler* handler = GetComponentHandler();
  if (handler == nullptr) return false;
  // std::clamp lets NaN through, so it needs the separate test: NaN and infinities are sent as
  // 0.0, 1.3 as 1.0.
  const double sent = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
  // Before the call: a host may hand the value to the processing at once.
  if (!hostKnownValues.Tell(index, sent, unlessSetSince)) return false;
  handler->performEdit(static_cast<vst3::ParamID>(index), sent);
  return true;
}

void YAudioPluginVST3Adapter::EndParameterEdit(std::int32_t index) {
  if (vst3::IComponentHandler* handler = GetComponentHandler()) handler->endEdit(static_cast<vst3::ParamID>(index));
}

void YAudioPluginVST3Adapter::SendBypassAutomation(bool on) {
  YAudioPlugin* plugin = GetPlugin();
  vst3::IComponentHandler* handler = GetComponentHandler();
  if (handler == nullptr || plugin == nullptr) return;
  const plugin_calls::SendScope sending(*plugin);
  Guarded("YAudioPluginVST3Adapter::SendBypassAutomation", [&] { handler->performEdit(kBypassID, on ? 1.0 : 0.0); });
}

// message must have four readable bytes whatever its status, because the controller and default
// cases read the fourth. Example: 0x91 0x3C 0x64 becomes a note-on on channel 1, pitch 60,
// velocity 100/127, about 0.79.
void YAudioPluginVST3Adapter::GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) {
  // A plug-in that sends no MIDI has no event output bus: its events have nowhere to go.
  if (message == nullptr || !midiOutput) return;
  QueuedEvent queued;
  std::memset(&queued, 0, sizeof(queued));
  vst3::Event& event = queued.event;
  // A negative offset counts as the start of the block.
  event.sampleOffset = std::max(offset, 0);
  const std::uint8_t status = message[0];
  const auto channel = static_cast<std::int16_t>(status & 0x0F);
  constexpr float kByteScale = 1.0f / 127.0f;
  switch (status & 0xF0) {
    case 0x80:
      event.type = vst3::Event::kNoteOffEvent;
      event.noteOff = {channel, static_cast<std::int16_t>(message[1] & 0x7F), (message[2] & 0x7F) * kByteScale, -1, 0.0f};
      break;
    case 0x90:
      event.type = vst3::Event::kNoteOnEvent;
      // The field order differs from noteOff: tuning comes before velocity here, and the note id
      // of -1, meaning none, comes last after the length.
      event.noteOn = {channel, static_cast<std::int16_t>(message[1] & 0x7F), 0.0f, (message[2] & 0x7F) * kByteScale, 0, -1};
      break;
    case 0xA0:
      event.type = vst3::Event::kPolyPressureEvent;
      event.polyPressure = {channel, static_cast<std::int16_t>(message[1] & 0x7F), (message[2] & 0x7F) * kByteScale, -1};
      break;
    case 0xB0:
      event.type = vst3::Event::kLegacyMIDICCOutEvent;
      event.midiCCOut = {static_cast<std::uint8_t>(message[1] & 0x7F), static_cast<std::int8_t>(channel),
                         static_cast<std::int8_t>(message[2] & 0x7F), static_cast<std::int8_t>(message[3] & 0x7F)};
      break;
    case 0xC0:
      event.type = vst3::Event::kLegacyMIDICCOutEvent;
      event.midiCCOut = {static_cast<std::uint8_t>(vst3::kCtrlProgramChange), static_cast<std::int8_t>(channel),
                         static_cast<std::int8_t>(message[1] & 0x7F), 0};
      break;
    case 0xD0:
      event.type = vst3::Event::kLegacyMIDICCOutEvent;
      event.midiCCOut = {static_cast<std::uint8_t>(vst3::kAfterTouch), static_cast<std::int8_t>(channel),
                         static_cast<std::int8_t>(message[1] & 0x7F), 0};
      break;
    case 0xE0:
      event.type = vst3::Event::kLegacyMIDICCOutEvent;
      // The low seven bits go first, then the high seven: the centre, 8192, arrives as 0 and 64
      // and leaves as value 0 and value2 64.
      event.midiCCOut = {static_cast<std::uint8_t>(vst3::kPitchBend), static_cast<std::int8_t>(channel),
                         static_cast<std::int8_t>(message[1] & 0x7F), static_cast<std::int8_t>(message[2] & 0x7F)};
      break;
    default:
      // System messages and stray bytes travel as they are; the bytes are set when the host reads them.
      event.type = vst3::Event::kDataEvent;
      event.data.size = 4;
      event.data.type = vst3::DataEvent::kMidiSysEx;
      // The bytes are copied into the queued record itself, since message belongs to the caller.
      // No pointer to them is stored here, as it would point into this local record, which ends
      // with the call.
      std::memcpy(queued.bytes, message, 4);
      break;
  }
  midiOutput->Append(queued);
}

void YAudioPluginVST3Adapter::RestartForLatency() {
  vst3::IComponentHandler* handler = GetComponentHandler();
  if (handler == nullptr || GetPlugin() == nullptr) {
    latencyRestartPending.store(false, std::memory_order_release);
    return;
  }
  // Hosts take restarts only on their UI thread, and not inside activation.
  if (YAudioThreadScope::IsAudioThread() || !TakeActivationGuard()) {
    // On the audio thread the guard is not even tried, and otherwise the try failed, so there is
    // nothing to release on this return. OnTimer makes the next attempt.
    latencyRestartPending.store(true, std::memory_order_release);
    return;
  }
  // Cleared before the latency is read: a call that finds the guard taken sets the flag again, and
  // that request then survives for the next timer pass.
  latencyRestartPending.store(false, std::memory_order_release);
  Guarded("YAudioPluginVST3Adapter::ReportLatency", [&] {
    const std::int32_t latency = reportedLatency.load(std::memory_order_acquire);
    // A host may answer a restart by setting the processing up again: tell it only of a change.
    if (latency != hostLatency.load(std::memory_order_acquire)) {
      // Stored before the host is told, so a latency request made during the restart compares
      // equal later and does not cause a second one.
      hostLatency.store(latency, std::memory_order_release);
      handler->restartComponent(vst3::kLatencyChanged);
    }
  });
  ReleaseActivationGuard();
}

void YAudioPluginVST3Adapter::ReportLatency(std::int32_t latency) {
  Guarded("YAudioPluginVST3Adapter::ReportLatency", [&] { YAudioPluginInterface::ReportLatency(latency); });
  RestartForLatency();
}

void YAudioPluginVST3Adapter::OnTimer() {
  YAudioPluginInterface::OnTimer();
  if (latencyRestartPending.load(std::memory_order_acquire)) RestartForLatency();
  RestartForValues();
}

void YAudioPluginVST3Adapter::RestartForValues() {
  // A host's first block comes once it has built its controls; where the timers run on a thread
  // of the framework's own (a host without a run loop), none of the host's calls into the
  // plug-in may run meanwhile.
  if (!valuesRestartPending.load(std::memory_order_acquire) || !blockProcessed.load(std::memory_order_acquire)) return;
  const YTryLocker message(&MessageThreadLock(), true);
  if (!message.IsHeld()) return;
  // Cleared only with the lock held; when the try fails the flag stays set and a later timer call
  // tries again.
  valuesRestartPending.store(false, std::memory_order_release);
  if (vst3::IComponentHandler* handler = GetComponentHandler()) {
    Guarded("YAudioPluginVST3Adapter::RestartForValues", [&] { handler->restartComponent(vst3::kParamValuesChanged); });
  }
}

vst3::tresult YAudioPluginVST3Adapter::setComponentHandler(vst3::IComponentHandler* handler) {
  SetHandler(handler);
  // Hosts fill their controls from the registered defaults: a new handler, and the host behind
  // it, is told that the instance's values differ, once it has built its controls.
  if (handler != nullptr) valuesRestartPending.store(true, std::memory_order_release);
  return vst3::kResultOk;
}

vst3::IPlugView* YAudioPluginVST3Adapter::createView(vst3::FIDString name) {
  YAudioPlugin* plugin = GetPlugin();
  if (name == nullptr || std::strcmp(name, "editor") != 0 || plugin == nullptr || !plugin_calls::OffersEditor(*plugin)) {
    return nullptr;
  }
  // A view the host still holds from before ends without adapter.
  if (view != nullptr) view->Detach();
  // The old view is detached before view is replaced, so one editor at a time works with this
  // adapter. The context menu reads the same pointer and opens nothing while it is null.
  view = new YEditor(this);
  return view;
}

// There is a single unit, the root, and it points to the single program list by id; other indexes
// fail.
vst3::tresult YAudioPluginVST3Adapter::getUnitInfo(std::int32_t unitIndex, vst3::UnitInfo* info) {
  if (unitIndex != 0 || info == nullptr) return vst3::kResultFalse;
  std::memset(info, 0, sizeof(*info));
  info->id = vst3::kRootUnitId;
  info->parentUnitId = vst3::kNoParentUnitId;
  WriteVST3Text(info->name, 128, YString("Root"));
  info->programListId = kProgramListID;
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::getProgramListInfo(std::int32_t listIndex, vst3::ProgramListInfo* info) {
  if (listIndex != 0 || info == nullptr) return vst3::kResultFalse;
  std::memset(info, 0, sizeof(*info));
  info->id = kProgramListID;
  WriteVST3Text(info->name, 128, YString("Presets"));
  info->programCount = kProgramCount;
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::getProgramName(std::int32_t listId, std::int32_t programIndex, char16_t* name) {
  if (listId != kProgramListID || name == nullptr) return vst3::kResultFalse;
  // Programs are named by their bare number, so index 5 gives "5".
  WriteVST3Text(name, 128, YString::FromLatin1(std::to_string(programIndex).c_str()));
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::hasProgramPitchNames(std::int32_t, std::int32_t) {
  return Guarded("YAudioPluginVST3Adapter::hasProgramPitchNames", vst3::tresult{vst3::kResultFalse}, [&] {
    YString name;
    YAudioPlugin* plugin = GetPlugin();
    // Only the yes or no counts here; the text written to name is dropped. The list and program
    // are ignored, so the answer does not depend on which program the host asks about.
    return plugin != nullptr && plugin_calls::GetMIDIKeyName(*plugin, -1, -1, name) ? vst3::tresult{vst3::kResultOk}
                                                                     : vst3::tresult{vst3::kResultFalse};
  });
}

vst3::tresult YAudioPluginVST3Adapter::getProgramPitchName(std::int32_t, std::int32_t, std::int16_t pitch,
                                                           char16_t* name) {
  if (name == nullptr) return vst3::kResultFalse;
  return Guarded("YAudioPluginVST3Adapter::getProgramPitchName", vst3::tresult{vst3::kResultFalse}, [&] {
    YString text;
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr || !plugin_calls::GetMIDIKeyName(*plugin, 0, pitch, text)) return vst3::tresult{vst3::kResultFalse};
    WriteVST3Text(name, 128, text);
    return vst3::tresult{vst3::kResultOk};
  });
}
