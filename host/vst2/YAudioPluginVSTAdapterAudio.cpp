#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/system/AudioThreadGuard.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// Transport changed, playing and cycle active; automation writing and reading.
constexpr std::int32_t kTransportStateFilter = 199;
// And the musical position, tempo, bars, cycle position and time signature.
constexpr std::int32_t kMusicalTimeFilter = 16071;
using plugin_calls::kMaximumSlots;

// The plug-in's rows from the host's flat array: a missing or null first channel leaves the bus
// silent (null), a host with fewer channels repeats its last one, and the stride's spare slots
// repeat the last pointer taken.
void MapChannels(float** host, std::int32_t hostCount, std::int32_t busCount, std::int32_t channels,
                 std::int32_t stride, float** slots) {
  std::int32_t h = 0;
  for (std::int32_t bus = 0; bus < busCount; ++bus) {
    float** row = slots + bus * stride;
    if (host == nullptr || channels <= 0 || h >= hostCount || host[h] == nullptr) {
      for (std::int32_t k = 0; k < stride; ++k) row[k] = nullptr;
      h += std::max(channels, 0);
      continue;
    }
    float* last = nullptr;
    std::int32_t taken = h;
    for (std::int32_t k = 0; k < channels && k < stride; ++k) {
      taken = std::min(h + k, hostCount - 1);
      last = host[taken];
      row[k] = last;
    }
    h = taken + 1;
    for (std::int32_t k = std::min(channels, stride); k < stride; ++k) row[k] = last;
  }
}

}  // namespace

void YAudioPluginVSTAdapter::ProcessAudio(float** inputs, float** outputs, std::int32_t frames) {
  YAudioPluginInterface::ProcessAudio(inputs, outputs, frames);
}

bool YAudioPluginVSTAdapter::IsOfflineNow(bool blockLocksHeld) {
  const bool offline = getCurrentProcessLevel() == vst2::kLevelOffline && offlinePermitted;
  SetOfflineFromBlock(offline, blockLocksHeld);
  return offline;
}

void YAudioPluginVSTAdapter::ReadTransport(bool offline, bool musical) {
  const vst2::TimeInfo* info = getTimeInfo(musical ? kMusicalTimeFilter : kTransportStateFilter);
  transport.SetUnknown();
  if (info == nullptr) return;
  // Values a host could not mean (not finite, beyond the sample counter) are left unknown.
  const double samplePosition = info->samplePos;
  if (std::isfinite(samplePosition) && std::fabs(samplePosition) < 9.0e18 && (samplePosition > 1e-10 || !offline)) {
    transport.samplePosition = std::llround(samplePosition);
  }
  if ((info->flags & vst2::kTempoValid) != 0 && std::isfinite(info->tempo) && info->tempo > 1.0) {
    transport.tempo = info->tempo;
  }
  if ((info->flags & vst2::kPpqPosValid) != 0 && std::isfinite(info->ppqPos) && (info->ppqPos > 1e-10 || !offline)) {
    transport.position = info->ppqPos;
  }
  if ((info->flags & vst2::kTimeSigValid) != 0 && info->timeSigNumerator != 0) {
    transport.numerator = info->timeSigNumerator;
    transport.denominator = info->timeSigDenominator;
  }
  if ((info->flags & vst2::kBarsValid) != 0 && std::isfinite(info->barStartPos) && std::fabs(info->barStartPos) < 1e15) {
    std::int32_t u = transport.denominator / 4;
    if (u < 2) u = 1;
    transport.barStart = std::nearbyint(info->barStartPos * u) / u;
  }
  if (std::isfinite(info->cycleStartPos) && std::isfinite(info->cycleEndPos) &&
      info->cycleEndPos - 1e-10 > info->cycleStartPos) {
    transport.cycleStart = info->cycleStartPos;
    transport.cycleEnd = info->cycleEndPos;
  }
  if (offline || (info->flags & vst2::kTransportPlaying) != 0) transport.flags |= YTransportRecord::Playing;
}

void YAudioPluginVSTAdapter::ScheduleHostEvents(std::int32_t frames) {
  YAudioPlugin& plugin = *GetPlugin();
  midiInput.TryTakeEach([&](const YVSTMIDIInputEvent& event) {
    // An event belongs to the block it arrived before.
    const std::int32_t offset = std::clamp(event.deltaFrames, 0, frames - 1);
    plugin_calls::ScheduleMIDIEvent(plugin, offset, event.midiData);
  });
}

void YAudioPluginVSTAdapter::SendHostEvents() {
  if (!midiOutput) return;
  const std::int32_t count = midiOutput->TryTakeAll(takenEvents.get());
  if (count == 0) return;
  auto* list = reinterpret_cast<vst2::Events*>(hostEventList.get());
  list->numEvents = count;
  list->reserved = 0;
  auto** pointers = reinterpret_cast<vst2::Event**>(hostEventList.get() + vst2::kEventsHeaderSize);
  for (std::int32_t i = 0; i < count; ++i) pointers[i] = reinterpret_cast<vst2::Event*>(&takenEvents[i]);
  sendVstEventsToHost(list);
}

void YAudioPluginVSTAdapter::processReplacing(float** inputs, float** outputs, std::int32_t frames) {
  GuardedOnAudioThread("YAudioPluginVSTAdapter::processReplacing", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (outputs == nullptr || frames <= 0 || plugin == nullptr) return;
    // What the block triggers in the plug-in is queued for the timer, not sent from here.
    YAudioThreadScope audioThread;
    // The block's locks before its events, which then enter them again instead of waiting.
    const plugin_calls::BlockLocks locks(*plugin);
    const bool offline = IsOfflineNow(locks.IsHeld());
    ReadTransport(offline, plugin_calls::ReadsMusicalTime(*plugin));
    ScheduleHostEvents(frames);

    const plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(*plugin);
    const std::int32_t channels = layout.channelsPerBus;
    const std::int32_t stride = layout.stride;
    const bool oneToOne = layout.inputBuses == 1 && layout.outputBuses == 1;
    const bool hostHasInputs = inputs != nullptr || layout.inputBuses == 0;
    if (layoutMatches && hostHasInputs && (channels == stride || oneToOne)) {
      ProcessAudio(inputs, outputs, frames);
    } else {
      if (stride <= 0 || !layout.FitsSlots()) return;
      std::array<float*, kMaximumSlots> mappedInputs;
      std::array<float*, kMaximumSlots> mappedOutputs;
      MapChannels(inputs, hostInputCount, layout.inputBuses, channels, stride, mappedInputs.data());
      MapChannels(outputs, hostOutputCount, layout.outputBuses, channels, stride, mappedOutputs.data());
      ProcessAudio(mappedInputs.data(), mappedOutputs.data(), frames);
    }
    SendHostEvents();
  });
}

std::int32_t YAudioPluginVSTAdapter::processEvents(vst2::Events* events) {
  GuardedOnAudioThread("YAudioPluginVSTAdapter::processEvents", [&] {
    for (std::int32_t i = 0; i < events->numEvents; ++i) {
      const vst2::Event* event = events->events[i];
      if (event == nullptr || event->type != vst2::kMidiType) continue;
      vst2::MidiEvent copy;
      std::memcpy(&copy, event, sizeof(copy));
      YVSTMIDIInputEvent queued;
      queued.deltaFrames = copy.deltaFrames;
      std::memcpy(queued.midiData, copy.midiData, sizeof(queued.midiData));
      midiInput.Append(queued);
    }
  });
  return 1;
}

void YAudioPluginVSTAdapter::GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) {
  // A plug-in that does not send MIDI has told the host so: its events have nowhere to go.
  if (!midiOutput) return;
  vst2::MidiEvent event{};
  event.type = vst2::kMidiType;
  event.byteSize = static_cast<std::int32_t>(sizeof(vst2::MidiEvent));
  event.deltaFrames = offset;
  std::memcpy(event.midiData, message, 4);
  midiOutput->Append(event);
}
