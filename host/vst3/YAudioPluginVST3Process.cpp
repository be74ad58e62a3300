#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/system/AudioThreadGuard.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

using plugin_calls::kMaximumSlots;

// A normalised value as a MIDI data byte, rounded to the nearest (ties to even) and kept in range.
std::uint8_t ToDataByte(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value * 127.0), 0.0, 127.0));
}

bool IsChannel(std::int32_t channel) { return channel >= 0 && channel <= 15; }
bool IsPitch(std::int32_t pitch) { return pitch >= 0 && pitch <= 127; }

}  // namespace

void YAudioPluginVST3Adapter::SetRowFromHost(std::int32_t offset, std::int32_t row, double value) {
  plugin_calls::SetParameterFromHost(*GetPlugin(), offset, row, value);
}

void YAudioPluginVST3Adapter::ScheduleMIDI(std::int32_t offset, const std::uint8_t* message) {
  plugin_calls::ScheduleMIDIEvent(*GetPlugin(), offset, message);
}

void YAudioPluginVST3Adapter::HandOverBlock(float** inputs, float** outputs, std::int32_t samples) {
  YAudioPluginInterface::ProcessAudio(inputs, outputs, samples);
}

void YAudioPluginVST3Adapter::ApplyHostParameterChange(vst3::ParamID id, std::int32_t offset, double value,
                                                       double previousPosition) {
  YAudioPlugin& plugin = *GetPlugin();
  if (id == kProgramChangeID) {
    const auto program = static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(value * 128.0), 0, 127));
    plugin_calls::ChangeProgramFromHost(plugin, previousPosition, program);
    return;
  }
  if (id == kBypassID) {
    plugin_calls::SetBypassFromHost(plugin, value > 0.5);
    return;
  }
  if (id >= kMIDIControllerBaseID) {
    const std::uint32_t k = id - kMIDIControllerBaseID;
    const std::uint32_t channel = k / kControllersPerChannel;
    const std::uint32_t controller = k % kControllersPerChannel;
    // Ids beyond the registered channels would make another message of the status byte.
    if (channel >= static_cast<std::uint32_t>(GetMIDIChannelCount())) return;
    const auto status = static_cast<std::uint8_t>(channel);
    std::uint8_t message[4];
    if (controller == vst3::kAfterTouch) {
      message[0] = 0xD0 | status;
      message[1] = ToDataByte(value);
      message[2] = 0;
    } else if (controller == vst3::kPitchBend) {
      const auto v = static_cast<std::int32_t>(std::nearbyint(value * 16383.0));
      message[0] = 0xE0 | status;
      message[1] = static_cast<std::uint8_t>(v & 0x7F);
      message[2] = static_cast<std::uint8_t>((v >> 7) & 0x7F);
    } else {
      message[0] = 0xB0 | status;
      message[1] = static_cast<std::uint8_t>(controller);
      message[2] = ToDataByte(value) & 0x7F;
    }
    message[3] = 1;
    ScheduleMIDI(offset, message);
    return;
  }
  // Rows the controller never registered are no parameter the host may change.
  if (id >= static_cast<vst3::ParamID>(registeredRows)) return;
  // The echo of the plug-in's own automation, at once or in a later block, rounded as the host
  // keeps values: the plug-in has the value already, exactly.
  if (plugin_calls::IsSendingOnThisThread(plugin) || hostKnownValues.Knows(static_cast<std::int32_t>(id), value)) return;
  SetRowFromHost(offset, static_cast<std::int32_t>(id), value);
  // Counted once the plug-in took it, so that a refresh that read the row before sends nothing.
  hostKnownValues.HostSet(static_cast<std::int32_t>(id), value);
}

void YAudioPluginVST3Adapter::ReadTransport(const vst3::ProcessContext* context) {
  transport.SetUnknown();
  if (context == nullptr) return;
  using Context = vst3::ProcessContext;
  const std::uint32_t state = context->state;
  transport.samplePosition = context->projectTimeSamples;
  if ((state & Context::kTempoValid) != 0 && std::isfinite(context->tempo) && context->tempo > 1.0) {
    transport.tempo = context->tempo;
  }
  if ((state & Context::kProjectTimeMusicValid) != 0 && std::isfinite(context->projectTimeMusic)) {
    transport.position = context->projectTimeMusic;
  }
  if ((state & Context::kTimeSigValid) != 0) {
    transport.numerator = std::max(context->timeSigNumerator, 1);
    transport.denominator = std::max(context->timeSigDenominator, 1);
  }
  if ((state & Context::kBarPositionValid) != 0 && std::isfinite(context->barPositionMusic) &&
      std::fabs(context->barPositionMusic) < 1e15) {
    const std::int32_t q = std::max(transport.denominator / 4, 1);
    transport.barStart = std::nearbyint(context->barPositionMusic * q) / q;
  }
  if ((state & Context::kCycleActive) != 0 && std::isfinite(context->cycleStartMusic) &&
      std::isfinite(context->cycleEndMusic) && context->cycleEndMusic - 1e-10 > context->cycleStartMusic) {
    transport.cycleStart = context->cycleStartMusic;
    transport.cycleEnd = context->cycleEndMusic;
  }
  if ((state & Context::kPlaying) != 0) transport.flags |= YTransportRecord::Playing;
}

void YAudioPluginVST3Adapter::ScheduleHostEvents(vst3::IEventList* events, std::int32_t samples) {
  const std::int32_t count = events->getEventCount();
  for (std::int32_t i = 0; i < count; ++i) {
    vst3::Event event;
    std::memset(&event, 0, sizeof(event));
    if (events->getEvent(i, &event) != vst3::kResultOk) continue;
    // An event belongs to the block it arrived with.
    const std::int32_t offset = std::clamp(event.sampleOffset, 0, samples - 1);
    std::uint8_t message[4] = {0, 0, 0, 1};
    switch (event.type) {
      case vst3::Event::kNoteOnEvent:
        if (!IsChannel(event.noteOn.channel) || !IsPitch(event.noteOn.pitch)) continue;
        message[0] = static_cast<std::uint8_t>((event.noteOn.velocity != 0.0f ? 0x90 : 0x80) | event.noteOn.channel);
        message[1] = static_cast<std::uint8_t>(event.noteOn.pitch);
        message[2] = ToDataByte(event.noteOn.velocity);
        break;
      case vst3::Event::kNoteOffEvent:
        if (!IsChannel(event.noteOff.channel) || !IsPitch(event.noteOff.pitch)) continue;
        message[0] = static_cast<std::uint8_t>(0x80 | event.noteOff.channel);
        message[1] = static_cast<std::uint8_t>(event.noteOff.pitch);
        message[2] = ToDataByte(event.noteOff.velocity);
        break;
      case vst3::Event::kPolyPressureEvent:
        if (!IsChannel(event.polyPressure.channel) || !IsPitch(event.polyPressure.pitch)) continue;
        message[0] = static_cast<std::uint8_t>(0xA0 | event.polyPressure.channel);
        message[1] = static_cast<std::uint8_t>(event.polyPressure.pitch);
        message[2] = ToDataByte(event.polyPressure.pressure);
        break;
      case vst3::Event::kDataEvent:
        // Only the bytes the host gave; a short message is padded with zeros.
        if (event.data.size == 0 || event.data.bytes == nullptr) continue;
        message[3] = 0;
        std::memcpy(message, event.data.bytes, std::min<std::uint32_t>(event.data.size, 4));
        break;
      default:
        continue;
    }
    ScheduleMIDI(offset, message);
  }
}

void YAudioPluginVST3Adapter::SendHostEvents(vst3::IEventList* events) {
  if (!midiOutput) return;
  const std::int32_t count = midiOutput->TryTakeAll(takenEvents.get());
  for (std::int32_t i = 0; i < count; ++i) {
    QueuedEvent& queued = takenEvents[static_cast<std::size_t>(i)];
    // The bytes live with the copy the host reads now.
    if (queued.event.type == vst3::Event::kDataEvent) queued.event.data.bytes = queued.bytes;
    events->addEvent(&queued.event);
  }
}

vst3::tresult YAudioPluginVST3Adapter::process(vst3::ProcessData* data) {
  GuardedOnAudioThread("YAudioPluginVST3Adapter::process", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (data == nullptr || plugin == nullptr || data->numSamples < 0) return;
    // What the host's changes trigger in the plug-in is queued for the timer, not sent from here.
    YAudioThreadScope audioThread;
    // The block's locks are taken before its points and events, which then enter them again
    // instead of waiting; busy locks send the block through the bypass mixer. The points, bypass
    // and program changes go to the plug-in's inbox either way, which the next block that holds
    // the locks takes up in the order the host sent them.
    const plugin_calls::BlockLocks locks(*plugin);
    // A call of no samples is the host's flush of parameter changes while the transport stands:
    // its changes apply as at the start of a block; it has no audio, events or transport.
    const std::int32_t samples = data->numSamples;
    const double previousPosition = transport.position;
    if (vst3::IParameterChanges* changes = data->inputParameterChanges) {
      const std::int32_t queues = changes->getParameterCount();
      for (std::int32_t q = 0; q < queues; ++q) {
        vst3::IParamValueQueue* queue = changes->getParameterData(q);
        if (queue == nullptr) continue;
        const vst3::ParamID id = queue->getParameterId();
        const std::int32_t points = queue->getPointCount();
        for (std::int32_t p = 0; p < points; ++p) {
          std::int32_t offset = 0;
          double value = 0.0;
          if (queue->getPoint(p, &offset, &value) != vst3::kResultOk || !std::isfinite(value)) continue;
          offset = std::clamp(offset, 0, std::max(samples - 1, 0));
          // A point on the block's last sample counts as the block's end.
          if (offset == samples - 1) offset = samples;
          try {
            ApplyHostParameterChange(id, offset, std::clamp(value, 0.0, 1.0), previousPosition);
          } catch (const YException&) {
          }
        }
      }
    }
    pendingValues.TryClear();
    if (samples == 0) return;
    ReadTransport(data->processContext);
    if (data->inputEvents != nullptr) ScheduleHostEvents(data->inputEvents, samples);
    if (data->numInputs <= 0 && data->numOutputs <= 0) return;

    plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(*plugin);
    layout.stride = std::max(layout.stride, 1);
    if (!layout.FitsSlots()) return;
    const std::int32_t stride = layout.stride;
    std::array<float*, kMaximumSlots> inputs{};
    std::array<float*, kMaximumSlots> outputs{};
    const auto fill = [stride](float** rows, const vst3::AudioBusBuffers* buses, std::int32_t hostBuses,
                               std::int32_t pluginBuses) {
      if (buses == nullptr) return;
      for (std::int32_t b = 0; b < pluginBuses && b < hostBuses; ++b) {
        const vst3::AudioBusBuffers& bus = buses[b];
        if (bus.channelBuffers32 == nullptr || bus.numChannels <= 0) continue;
        for (std::int32_t c = 0; c < bus.numChannels && c < stride; ++c) rows[b * stride + c] = bus.channelBuffers32[c];
      }
    };
    fill(inputs.data(), data->inputs, data->numInputs, layout.inputBuses);
    fill(outputs.data(), data->outputs, data->numOutputs, layout.outputBuses);
    HandOverBlock(inputs.data(), outputs.data(), samples);
    blockProcessed.store(true, std::memory_order_release);
    if (data->outputEvents != nullptr) SendHostEvents(data->outputEvents);
  });
  return vst3::kResultOk;
}
