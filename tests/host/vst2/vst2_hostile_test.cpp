/*
 * Feeds the adapter what a careless host might send: blocks of odd length with NaN and infinity in
 * them, indices out of range, null pointers, random chunks and oversized event lists. Calls go
 * mainly through the raw effect record and its function pointers, and the checks look for a
 * refusal or an unchanged parameter. In some tests the main point is that the calls return at all.
 * The last test runs an audio thread beside a second one that queues MIDI, moves the parameter and
 * fetches chunks until the audio thread is done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "VSTTestHost.h"

namespace {

class VST2Hostile : public ::testing::Test {
 protected:
  VST2Hostile() {
    plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->AddText("Level", "1", "dB");
    adapter = MakeRecordingAdapter(plugin);
    effect = adapter->getAeffect();
  }
  ~VST2Hostile() override { effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f); }

  // Fills the buffers afresh, then plants a NaN at the start of the left input and an infinity
  // halfway along the right: index 3 for 7 frames. At least one sample is allocated, so the two
  // writes stay in bounds for 0 frames, while the count passed on is still 0.
  void Process(std::int32_t frames) {
    const std::size_t n = static_cast<std::size_t>(std::max(frames, 1));
    for (auto& channel : buffers) channel.assign(n, 0.5f);
    buffers[0][0] = std::nanf("");
    buffers[1][n / 2] = INFINITY;
    float* inputs[2] = {buffers[0].data(), buffers[1].data()};
    float* outputs[2] = {buffers[2].data(), buffers[3].data()};
    effect->processReplacing(effect, inputs, outputs, frames);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  VSTTestPlugin* plugin = nullptr;
  RecordingVSTAdapter* adapter = nullptr;
  vst2::Effect* effect = nullptr;
  std::vector<float> buffers[4];
};

TEST_F(VST2Hostile, BlocksOfEveryLengthBeforeAndAfterResume) {
  for (std::int32_t frames : {0, 1, 7, 128, 100000}) Process(frames);
  for (float rate : {8000.0f, 44100.0f, 96000.0f, 384000.0f}) {
    effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, rate);
    effect->dispatcher(effect, vst2::kSetBlockSize, 0, 512, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
    // 512 is the announced block size, and 100000 goes almost 200 times beyond it.
    for (std::int32_t frames : {0, 1, 7, 512, 100000}) Process(frames);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
  }
  EXPECT_FALSE(adapter->blocks.empty());
}

TEST_F(VST2Hostile, BadIndicesValuesAndPointers) {
  char text[256];
  // 2 is one past a stereo pair of pins, and the last entry is the smallest 32-bit integer,
  // spelled as a difference because 2147483648 does not fit an int.
  for (std::int32_t index : {-1, 2, 2147483647, -2147483647 - 1}) {
    for (std::int32_t opcode : {vst2::kGetParamName, vst2::kGetParamDisplay, vst2::kGetParamLabel}) {
      // A non-zero fill, so the zero found afterwards was written by the call.
      std::memset(text, 0x7E, sizeof(text));
      effect->dispatcher(effect, opcode, index, 0, text, 0.0f);
      EXPECT_EQ(text[0], 0) << opcode << " " << index;
    }
    effect->setParameter(effect, index, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, index), 0.0f);
    vst2::PinProperties pin{};
    EXPECT_EQ(effect->dispatcher(effect, vst2::kGetInputProperties, index, 0, &pin, 0.0f), 0);
  }
  // The infinities are dropped, and the two huge values are clamped to 1 and 0, which gives the
  // two entries expected below.
  for (float value : {INFINITY, -INFINITY, 1e30f, -1e30f}) effect->setParameter(effect, 0, value);
  EXPECT_EQ(plugin->texts.front().set, (std::vector<double>{1.0, 0.0})) << "only the finite values, clamped";
  // Null pointers where the host should give records.
  for (std::int32_t opcode : {vst2::kGetParamName, vst2::kGetProgramName, vst2::kGetEffectName, vst2::kGetVendorString,
                              vst2::kGetProductString, vst2::kGetInputProperties, vst2::kGetOutputProperties,
                              vst2::kGetChunk, vst2::kSetChunk, vst2::kProcessEvents, vst2::kCanDo,
                              vst2::kGetMidiKeyName, vst2::kEditGetRect, vst2::kEditOpen}) {
    EXPECT_EQ(effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f), 0) << opcode;
  }
  EXPECT_EQ(effect->dispatcher(effect, vst2::kSetSpeakerArrangement, 0, 0, nullptr, 0.0f), 1) << "keeps the counts";
  EXPECT_EQ(effect->dispatcher(effect, 12345, 0, 0, nullptr, 0.0f), 0);
  // Converting a NaN to an integer is undefined in C++, so the modifier argument has to be tested
  // before any cast.
  EXPECT_EQ(effect->dispatcher(effect, vst2::kEditKeyDown, 'a', 7, nullptr, std::nanf("")), 0);
  vst2::Effect foreign{};
  EXPECT_EQ(effect->dispatcher(&foreign, vst2::kGetVendorVersion, 0, 0, nullptr, 0.0f), 0) << "not our record";
  EXPECT_EQ(effect->dispatcher(nullptr, vst2::kGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(VST2Hostile, GarbageChunksKeepTheState) {
  // A fixed seed repeats the same bytes on each run. Sizes fall between 1 and 4096, and the index
  // switches between 0 and 1 so that whole-bank and single-program chunks are both tried.
  std::mt19937 random(7);
  std::vector<char> bytes(4096);
  for (std::int32_t round = 0; round < 20; ++round) {
    for (char& byte : bytes) byte = static_cast<char>(random());
    const std::int32_t size = static_cast<std::int32_t>(random() % bytes.size()) + 1;
    EXPECT_EQ(effect->dispatcher(effect, vst2::kSetChunk, round % 2, size, bytes.data(), 0.0f), 0);
  }
  EXPECT_DOUBLE_EQ(plugin->texts.front().value, 0.25);
}

TEST_F(VST2Hostile, MIDIInputBeyondTheQueueAndOddEvents) {
  // Sized once up front, because the list keeps raw pointers into it that a reallocation would
  // break.
  std::vector<vst2::MidiEvent> notes(5000);
  std::vector<vst2::Event*> pointers;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The offsets run from -2500 to 2499, so half of them lie before the block.
    notes[i] = vst2::MidiEvent{vst2::kMidiType, 32, static_cast<std::int32_t>(i) - 2500, 0, 0, 0, {0x90, 60, 100, 0},
                               0, 0, 0, 0};
    pointers.push_back(reinterpret_cast<vst2::Event*>(&notes[i]));
  }
  std::vector<std::uint8_t> list(vst2::kEventsHeaderSize + sizeof(vst2::Event*) * pointers.size());
  auto* header = reinterpret_cast<vst2::Events*>(list.data());
  header->numEvents = static_cast<std::int32_t>(pointers.size());
  std::memcpy(list.data() + vst2::kEventsHeaderSize, pointers.data(), sizeof(vst2::Event*) * pointers.size());
  EXPECT_EQ(effect->dispatcher(effect, vst2::kProcessEvents, 0, 0, header, 0.0f), 1);
  // A negative count is answered like a valid list and must not serve as a length.
  header->numEvents = -5;
  EXPECT_EQ(effect->dispatcher(effect, vst2::kProcessEvents, 0, 0, header, 0.0f), 1);
  Process(16);
  Process(16);
}

TEST(VST2AdapterThreads, EventsParametersAndChunksBesideTheAudioThread) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  auto* made = new VSTTestPlugin(CreationInfoFor(module));
  made->AddText("Level", "1", "dB");
  made->SetMIDI(true, true);
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(made);
  vst2::Effect* effect = adapter->getAeffect();
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> channels[4];
    for (auto& channel : channels) channel.assign(64, 0.1f);
    float* inputs[2] = {channels[0].data(), channels[1].data()};
    float* outputs[2] = {channels[2].data(), channels[3].data()};
    vst2::MidiEvent note{vst2::kMidiType, 32, 3, 0, 0, 0, {0x90, 60, 100, 0}, 0, 0, 0, 0};
    vst2::Event* pointer = reinterpret_cast<vst2::Event*>(&note);
    vst2::Events list{1, 0, {pointer, nullptr}};
    const std::uint8_t message[4] = {0xB0, 1, 2, 0};
    for (int block = 0; block < 2000; ++block) {
      effect->dispatcher(effect, vst2::kProcessEvents, 0, 0, &list, 0.0f);
      // Both threads put events into the output queue, and this one also drains it in the process
      // call.
      adapter->GenerateMIDIEvent(1, message);
      effect->processReplacing(effect, inputs, outputs, 64);
    }
    running = false;
  });
  const std::uint8_t message[4] = {0x80, 60, 0, 0};
  char text[64];
  while (running) {
    adapter->GenerateMIDIEvent(2, message);
    effect->setParameter(effect, 0, 0.5f);
    effect->getParameter(effect, 0);
    effect->dispatcher(effect, vst2::kGetParamDisplay, 0, 0, text, 0.0f);
    void* data = nullptr;
    effect->dispatcher(effect, vst2::kGetChunk, 0, 0, &data, 0.0f);
  }
  // The join comes before the host's records are read and before the close, since the thread uses
  // both the host and the effect.
  audio.join();
  // The host callback records from both threads only through what the audio thread asks.
  EXPECT_GT(host.received.size(), 0u);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
