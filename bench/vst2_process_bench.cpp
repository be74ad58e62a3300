/*
 * Drives a VST 2 effect through its C entry points as a host would, with a small callback
 * answering the adapter's questions. Rate, block size and power-on go through the dispatcher
 * before any audio. Both sides of the comparison then run on the same adapter and plug-in, the
 * reference entering one layer further down. The two variants differ in the number of input buses
 * and in whether a speaker arrangement is sent.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "plugin/base/YAudioPlugin.h"

// The VST 2.4 road of one block, processEvents with 16 notes and processReplacing, against the
// plug-in base's own block entry with the same 16 events scheduled directly: what the adapter adds
// (transport, queues, channel mapping).
namespace {

// Describes a transport playing at 120 beats per minute in 4/4, at quarter note 8, where the third
// bar starts. Nothing here advances it, so each block sees the same position.
vst2::TimeInfo timeInfo{0.0, 48000.0, 0.0, 8.0, 120.0, 8.0, 0.0, 0.0, 4, 4, 0, 0, 0,
                        vst2::kTransportPlaying | vst2::kTempoValid | vst2::kPpqPosValid | vst2::kBarsValid |
                            vst2::kTimeSigValid};

std::intptr_t BenchHost(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  switch (opcode) {
    case vst2::kHostVersion:
      return 2400;
    case vst2::kHostGetCurrentProcessLevel:
      return vst2::kLevelRealtime;
    case vst2::kHostGetTime:
      // The caller reads the structure after this returns, so it has to outlive the call, which a
      // local variable would not.
      return reinterpret_cast<std::intptr_t>(&timeInfo);
    default:
      return 0;
  }
}

class BenchPlugin final : public YAudioPlugin {
 public:
  explicit BenchPlugin(std::int32_t inputBuses) : YAudioPlugin(YPluginCreationInfo()) { inputBusCount = inputBuses; }
};

void ProcessReplacing(benchmark::State& state, bool remap) {
  const std::int32_t frames = static_cast<std::int32_t>(state.range(0));
  std::unique_ptr<YAudioPlugin> plugin(new BenchPlugin(remap ? 2 : 1));
  // Cleared before the adapter is constructed, so that it meets the plug-in with the flag already
  // off. The other bits are kept.
  plugin->GetFeatures().containerFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::SurroundInVST2);
  auto* adapter = new YAudioPluginVSTAdapter(&BenchHost, plugin, vst2::FourCharacters('K', 'v', 'L', 'y'));
  vst2::Effect* effect = adapter->getAeffect();
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst2::kSetBlockSize, 0, frames, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  if (remap) {
    vst2::SpeakerArrangement in{};
    vst2::SpeakerArrangement out{};
    in.numChannels = 2;
    out.numChannels = 2;
    effect->dispatcher(effect, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&in), &out, 0.0f);
  }
  std::vector<std::vector<float>> buffers(4, std::vector<float>(static_cast<std::size_t>(frames), 0.25f));
  // The last two entries have no buffer behind them, and the reference's rows are null beyond the
  // first two as well.
  float* inputs[4] = {buffers[0].data(), buffers[1].data(), nullptr, nullptr};
  float* outputs[2] = {buffers[2].data(), buffers[3].data()};

  std::vector<vst2::MidiEvent> notes(16);
  // Stands in for the VST 2 event list, whose own declaration has room for two pointers. The
  // adapter gets it as an untyped pointer, so the order and types of these fields must stay as
  // they are.
  struct {
    std::int32_t numEvents;
    std::intptr_t reserved;
    vst2::Event* events[16];
  } list{16, 0, {}};
  // Spreads the notes evenly in rising order inside the block: every 8 frames for 128, the last at
  // 120, or every 32 for 512. The list points into the vector, which must not grow afterwards.
  for (std::int32_t i = 0; i < 16; ++i) {
    notes[static_cast<std::size_t>(i)] = vst2::MidiEvent{vst2::kMidiType, 32, i * frames / 16, 0, 0, 0, {0x90, static_cast<std::uint8_t>(60 + i), 100, 0}, 0, 0, 0, 0};
    list.events[i] = reinterpret_cast<vst2::Event*>(&notes[static_cast<std::size_t>(i)]);
  }
  // From here on the plug-in is reached through the adapter, which was handed the owning pointer.
  YAudioPlugin& bound = *adapter->GetPlugin();
  const std::int32_t stride = bound.GetChannelStride();
  std::vector<float*> rows(static_cast<std::size_t>(stride * 2), nullptr);
  rows[0] = inputs[0];
  rows[1] = inputs[1];
  CompareWithReference(
      state,
      [&](int) {
        // Events go in before the audio call, since in VST 2 they apply to the block that follows.
        effect->dispatcher(effect, vst2::kProcessEvents, 0, 0, &list, 0.0f);
        effect->processReplacing(effect, inputs, outputs, frames);
      },
      [&](int) {
        for (const vst2::MidiEvent& note : notes) bound.ScheduleMIDIEvent(note.deltaFrames, note.midiData);
        // The qualified name calls the base's version directly, bypassing any override in the
        // adapter.
        adapter->YAudioPluginInterface::ProcessAudio(rows.data(), outputs, frames);
      },
      frames);
  // By VST 2 convention an effect frees itself on close, hence no delete. The adapter, effect and
  // bound must not be used after this.
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
}

void FastPath(benchmark::State& state) { ProcessReplacing(state, false); }
void RemapPath(benchmark::State& state) { ProcessReplacing(state, true); }

}  // namespace

BENCHMARK(FastPath)->Arg(128)->Arg(512);
BENCHMARK(RemapPath)->Arg(128)->Arg(512);
