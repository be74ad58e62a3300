/*
 * Runs the adapter's process path with hand-filled context fields and looks at what arrives at the
 * plug-in and what goes back to the host. Process appends a record to the adapter's blocks, from
 * which the tests read the transport, the input pointers and the frame count. MIDI is read from
 * the output node's posted packets. Further tests save and load the state as an AAX chunk and send
 * notifications from the plug-in to the host. A test creates its plug-in with NewPlugin and must
 * pass it to Make before it touches instance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AAXTestHost.h"
#include "foundation/streams/YMemoryStream.h"
#include "host/aax/YAAXGUI.h"

namespace {

class AAXProcess : public ::testing::Test {
 protected:
  VSTTestPlugin* NewPlugin(std::int32_t inputBuses = 1) {
    auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->GetFeatures().maximumChannelCount = 2;
    plugin->SetInputBusCount(inputBuses);
    // Keeps a pointer to the parameter so that a test can change the state to be saved. It belongs
    // to the latest plug-in made here.
    level = &plugin->AddText("Level", "", "");
    return plugin;
  }
  void Make(YAudioPlugin* plugin) { instance = std::make_unique<AAXInstance>(plugin); }
  // A chunk record with room for size bytes and a guard byte behind them.
  static std::vector<std::uint8_t> Record(std::int32_t size) {
    // Everything is filled with 0xAB first, so a write past the announced size shows in the last
    // byte. The record's fSize leaves the guard byte out.
    std::vector<std::uint8_t> bytes(offsetof(AAX_SPlugInChunk, fData) + static_cast<std::size_t>(size) + 1, 0xAB);
    reinterpret_cast<AAX_SPlugInChunk*>(bytes.data())->fSize = size;
    return bytes;
  }
  static AAX_SPlugInChunk* Chunk(std::vector<std::uint8_t>& bytes) { return reinterpret_cast<AAX_SPlugInChunk*>(bytes.data()); }
  std::string Saved() {
    YMemoryStream stream;
    EXPECT_TRUE(instance->adapter->SaveSettings(stream));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  TextParameter* level = nullptr;
  std::unique_ptr<AAXInstance> instance;
  std::vector<float> left = std::vector<float>(64, 0.25f);
  std::vector<float> right = std::vector<float>(64, 0.5f);
  std::vector<float> side = std::vector<float>(64, 0.75f);
  std::vector<float> outLeft = std::vector<float>(64);
  std::vector<float> outRight = std::vector<float>(64);
  // The array takes its pointers from outLeft and outRight, so it has to stay declared after them,
  // and neither vector may be resized.
  float* outputs[2] = {outLeft.data(), outRight.data()};
};

TEST_F(AAXProcess, TheTransportIsReadBeforeEveryBlock) {
  Make(NewPlugin());
  FakeTransport& transport = instance->transport;
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  struct Row {
    std::int64_t ticks;
    std::int32_t numerator;
    std::int32_t denominator;
    double position;
    double barStart;
    std::int32_t storedNumerator;
    std::int32_t storedDenominator;
  };
  // A quarter note has 960000 ticks, so 7200000 ticks are position 7.5; bars of 3/4 are 3 quarters
  // long, and the last one starts at 6.0. In 6/8 a bar is also 3 quarters long, which puts 4.5 in
  // the bar from 3.0. In 7/8 it is 3.5 long, so 3.5 is itself a bar start. The meters 0/0 and 5/-1
  // are replaced by 4/4, which gives 5.0 the bar start 4.0.
  const Row rows[] = {
      {1920000, 4, 4, 2.0, 0.0, 4, 4},  {7200000, 3, 4, 7.5, 6.0, 3, 4}, {4800000, 0, 0, 5.0, 4.0, 4, 4},
      {4320000, 6, 8, 4.5, 3.0, 6, 8}, {3360000, 7, 8, 3.5, 3.5, 7, 8}, {0, 5, -1, 0.0, 0.0, 4, 4},
  };
  for (const Row& row : rows) {
    transport.ticks = row.ticks;
    transport.numerator = row.numerator;
    transport.denominator = row.denominator;
    instance->Process(64);
    const YTransportRecord& seen = instance->adapter->blocks.back().transport;
    // The values are whole or half numbers, which a double holds exactly, so comparing for
    // equality is sound.
    EXPECT_EQ(seen.position, row.position) << row.ticks;
    EXPECT_EQ(seen.barStart, row.barStart) << row.ticks;
    EXPECT_EQ(seen.numerator, row.storedNumerator) << row.ticks;
    EXPECT_EQ(seen.denominator, row.storedDenominator) << row.ticks;
  }
  transport.sampleLocation = 4800;
  transport.tempo = 93.5;
  transport.looping = true;
  transport.loopStart = 960000;
  transport.loopEnd = 2880000;
  transport.playing = true;
  // A block without frames still reads the transport and is recorded.
  instance->Process(0);
  // A copy, unlike the reference in the loop above, because the next Process appends to blocks and
  // may move its elements.
  YTransportRecord seen = instance->adapter->blocks.back().transport;
  EXPECT_EQ(instance->adapter->blocks.back().frames, 0);
  EXPECT_EQ(seen.samplePosition, 4800);
  EXPECT_EQ(seen.tempo, 93.5);
  // Loop points are converted like the position: 960000 ticks become 1.0 and 2880000 become 3.0.
  EXPECT_EQ(seen.cycleStart, 1.0);
  EXPECT_EQ(seen.cycleEnd, 3.0);
  EXPECT_NE(seen.flags & YTransportRecord::Playing, 0);
  // When the host cannot tell the sample location, -1 is stored and the earlier 4800 does not
  // linger. A loop that is off gives -1.0 in the same way.
  transport.sampleLocationResult = AAX_ERROR_NULL_OBJECT;
  transport.looping = false;
  transport.playing = false;
  instance->Process(64);
  seen = instance->adapter->blocks.back().transport;
  EXPECT_EQ(seen.samplePosition, -1);
  EXPECT_EQ(seen.cycleStart, -1.0);
  EXPECT_EQ(seen.flags & YTransportRecord::Playing, 0);
}

TEST_F(AAXProcess, TheSideChainLandsOnTheSecondBus) {
  Make(NewPlugin(2));
  // The stride is the number of channel slots per bus, so the second bus starts at slot 2.
  ASSERT_EQ(instance->plugin->GetChannelStride(), 2);
  float* inputs[3] = {left.data(), right.data(), side.data()};
  // The side chain field points to an index into the audio inputs, not to samples. Index 2 is the
  // channel behind the two main ones.
  std::int32_t sideIndex = 2;
  instance->fields[YAudioPluginAAXAdapter::kAudioIn] = inputs;
  instance->fields[YAudioPluginAAXAdapter::kSideChainIn] = &sideIndex;
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  instance->Process(64);
  ASSERT_EQ(instance->adapter->blocks.size(), 1u);
  // The side chain is mono and the bus has two slots, so the fourth pointer stays null.
  EXPECT_EQ(instance->adapter->blocks[0].inputs, (std::vector<float*>{left.data(), right.data(), side.data(), nullptr}));
  // An index no channel has is left out.
  for (std::int32_t bad : {-1, 3, 1 << 30}) {
    // The value 3 is the first index past the array, and -1 and 1 << 30 lie far outside on either
    // side. The bus then gets null and not a stray pointer.
    sideIndex = bad;
    instance->Process(64);
    EXPECT_EQ(instance->adapter->blocks.back().inputs[2], nullptr) << bad;
  }
}

TEST_F(AAXProcess, OneInputBusNeverReadsTheSideChainField) {
  Make(NewPlugin(1));
  float* inputs[2] = {left.data(), right.data()};
  // Freed memory: reading it is an error under AddressSanitizer.
  auto gone = std::make_unique<std::int32_t>(0);
  std::int32_t* dangling = gone.get();
  gone.reset();
  instance->fields[YAudioPluginAAXAdapter::kAudioIn] = inputs;
  instance->fields[YAudioPluginAAXAdapter::kSideChainIn] = dangling;
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  instance->Process(64);
  // With one bus the list ends after two channels and has no slot for a side chain.
  EXPECT_EQ(instance->adapter->blocks.back().inputs, (std::vector<float*>{left.data(), right.data()}));
}

TEST_F(AAXProcess, AWideInputStemGivesOnlyWhatTheBusHolds) {
  VSTTestPlugin* plugin = NewPlugin(1);
  Make(plugin);
  // The controller now reports 40 input channels, but the adapter takes up the new number only
  // when PreparePlugin runs.
  instance->controller.input = 40;
  instance->adapter->PreparePlugin();
  ASSERT_EQ(instance->adapter->GetInputChannelCount(), 40);
  std::vector<std::vector<float>> channels(40, std::vector<float>(64, 0.1f));
  std::vector<float*> inputs;
  for (auto& channel : channels) inputs.push_back(channel.data());
  instance->fields[YAudioPluginAAXAdapter::kAudioIn] = inputs.data();
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  instance->Process(64);
  const std::vector<float*>& handed = instance->adapter->blocks.back().inputs;
  // The list is as long as the plug-in's stride and not 40 entries. The channels kept are the
  // first ones, in their order.
  ASSERT_EQ(static_cast<std::int32_t>(handed.size()), plugin->GetChannelStride());
  for (std::size_t c = 0; c < handed.size(); ++c) EXPECT_EQ(handed[c], inputs[c]);
}

TEST_F(AAXProcess, MIDIPacketsGoInAndOutInOrder) {
  VSTTestPlugin* plugin = NewPlugin();
  plugin->SetMIDI(true, true);
  Make(plugin);
  FakeMIDINode in;
  FakeMIDINode out;
  for (std::uint32_t time : {0u, 5u, 9u}) {
    AAX_CMidiPacket packet;
    packet.mTimestamp = time;
    packet.mLength = 3;
    packet.mData[0] = 0x90;
    // The notes are 60, 65 and 69, so each packet can be told from the others by its note as well
    // as by its time.
    packet.mData[1] = static_cast<std::uint8_t>(60 + time);
    packet.mData[2] = 100;
    in.incoming.push_back(packet);
  }
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  instance->fields[YAudioPluginAAXAdapter::kMIDIIn] = &in;
  instance->fields[YAudioPluginAAXAdapter::kMIDIOut] = &out;
  // Thru copies the incoming packets to the output, which is why they turn up in the posted list.
  plugin->SetMidiThru(1);
  instance->Process(64);
  const std::uint8_t message[4] = {0xB0, 7, 99, 0};
  // Generated between two blocks, the event waits in the queue until the next Process posts it.
  instance->adapter->GenerateMIDIEvent(12, message);
  // Without this the second block would read the same three packets again and post them twice.
  in.incoming.clear();
  instance->Process(64);
  std::vector<std::string> posted;
  for (const AAX_CMidiPacket& packet : out.posted) {
    posted.push_back(std::to_string(packet.mTimestamp) + ":" + std::to_string(packet.mData[0]) + "," +
                     std::to_string(packet.mData[1]) + " length " + std::to_string(packet.mLength) + " immediate " +
                     std::to_string(packet.mIsImmediate));
  }
  // Status 0x90 prints as 144 and 0xB0 as 176. Packets are posted with length 4, although the
  // incoming ones had 3.
  EXPECT_EQ(posted, (std::vector<std::string>{"0:144,60 length 4 immediate 0", "5:144,65 length 4 immediate 0",
                                              "9:144,69 length 4 immediate 0", "12:176,7 length 4 immediate 0"}));
}

TEST_F(AAXProcess, AFullMIDIQueueDropsItsOldestPackets) {
  VSTTestPlugin* plugin = NewPlugin();
  plugin->SetMIDI(false, true);
  Make(plugin);
  FakeMIDINode out;
  instance->fields[YAudioPluginAAXAdapter::kAudioOut] = outputs;
  instance->fields[YAudioPluginAAXAdapter::kMIDIOut] = &out;
  const std::uint8_t message[4] = {0x90, 60, 1, 0};
  const std::int32_t capacity = YEventRing<AAX_CMidiPacket>::kCapacity;
  // The time stamps run from 0 to capacity + 3. The four events too many push out 0 to 3, so the
  // first one posted has the time 4.
  for (std::int32_t i = 0; i < capacity + 4; ++i) instance->adapter->GenerateMIDIEvent(i, message);
  instance->Process(64);
  ASSERT_EQ(static_cast<std::int32_t>(out.posted.size()), capacity);
  EXPECT_EQ(out.posted.front().mTimestamp, 4u);
  instance->Process(64);
  // The second block finds the queue empty, so the number of posted packets does not grow.
  EXPECT_EQ(static_cast<std::int32_t>(out.posted.size()), capacity) << "drained once";
}

TEST_F(AAXProcess, TheStateChunkFollowsTheBaseChunks) {
  Make(NewPlugin());
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  std::int32_t count = 0;
  EXPECT_EQ(adapter.GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  AAX_CTypeID id = 0;
  EXPECT_EQ(adapter.GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
  EXPECT_EQ(id, AAXFourCharacters('V', 't', 'r', 'l'));
  EXPECT_EQ(adapter.GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, AAX_CEffectParameters::kParameterChunkID);

  // A value other than the one written further down, so that the saved state can be told from the
  // later one.
  level->value = 0.625;
  std::uint32_t size = 0;
  EXPECT_EQ(adapter.GetChunkSize(YAudioPluginAAXAdapter::kChunkID, &size), AAX_SUCCESS);
  const std::string state = Saved();
  // The announced size has to be exactly that of the saved state, since the host allocates its
  // record from it.
  EXPECT_EQ(size, state.size());
  std::vector<std::uint8_t> record = Record(static_cast<std::int32_t>(size));
  EXPECT_EQ(adapter.GetChunk(YAudioPluginAAXAdapter::kChunkID, Chunk(record)), AAX_SUCCESS);
  EXPECT_EQ(Chunk(record)->fSize, static_cast<std::int32_t>(size));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Chunk(record)->fData), size), state);
  EXPECT_EQ(record.back(), 0xAB);
  // Without a size query the state is made again.
  std::vector<std::uint8_t> again = Record(static_cast<std::int32_t>(size));
  EXPECT_EQ(adapter.GetChunk(YAudioPluginAAXAdapter::kChunkID, Chunk(again)), AAX_SUCCESS);
  // Nothing changed in between, so both records agree to the last byte, guard included.
  EXPECT_EQ(again, record);

  // A record smaller than the state is not written.
  std::vector<std::uint8_t> small = Record(static_cast<std::int32_t>(size) - 1);
  const std::vector<std::uint8_t> before = small;
  EXPECT_EQ(adapter.GetChunk(YAudioPluginAAXAdapter::kChunkID, Chunk(small)), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  // The whole record is compared, so neither the data nor fSize may be touched when the chunk is
  // refused.
  EXPECT_EQ(small, before);

  // Into a fresh instance, and nonsense that changes nothing.
  level->value = 0.0;
  EXPECT_EQ(adapter.SetChunk(YAudioPluginAAXAdapter::kChunkID, Chunk(record)), AAX_SUCCESS);
  std::vector<std::uint8_t> nonsense = Record(5);
  std::memcpy(Chunk(nonsense)->fData, "nope!", 5);
  // Taken after the good load and right before the bad one, so the comparison shows what the
  // nonsense alone did.
  const std::string kept = Saved();
  EXPECT_EQ(adapter.SetChunk(YAudioPluginAAXAdapter::kChunkID, Chunk(nonsense)), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(Saved(), kept);
  EXPECT_EQ(adapter.SetChunk(YAudioPluginAAXAdapter::kChunkID, nullptr), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  ASSERT_FALSE(dialogs.Get().empty());
  // Finding the text at position 0 means that the last message begins with it. Whatever follows is
  // left open.
  EXPECT_EQ(dialogs.Get().back().rfind("Error loading plugin settings", 0), 0u);

  // The base's own chunk stays the base's.
  EXPECT_EQ(adapter.GetChunkSize(AAX_CEffectParameters::kParameterChunkID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 8u);
}

TEST_F(AAXProcess, HostNotificationsFromThePlugin) {
  Make(NewPlugin());
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  YAudioPlugin& plugin = *instance->plugin;
  const AAX_CParameter& bypass = *adapter.GetParameterManager().GetParameterByID("MasterBypassID");
  // The call moves the host's bypass parameter to 1.0. The send depth is back at 0 afterwards, so
  // the plug-in is no longer marked as sending to the host.
  adapter.SendBypassAutomation(true);
  EXPECT_EQ(bypass.GetNormalizedValue(), 1.0);
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_FALSE(plugin.IsBypassed()) << "the base's value, not the plug-in's";
  adapter.SendBypassAutomation(false);
  EXPECT_EQ(bypass.GetNormalizedValue(), 0.0);

  // Latencies reported while the instance was set up are dropped, so the list holds just the one
  // from the next call.
  instance->controller.latencies.clear();
  adapter.ReportLatency(64);
  EXPECT_EQ(instance->controller.latencies, (std::vector<std::int32_t>{64}));
  EXPECT_EQ(adapter.reportedLatency.load(), 64);

  // Nothing is asked of the view without a GUI.
  EXPECT_FALSE(adapter.ChangeEditorSize(300, 200));
  YParameterTouch touch;
  // Without a GUI there is no container to take the touch, so no gesture may be noted as open;
  // nothing would close it later.
  adapter.TouchAutomation(0, touch);
  EXPECT_TRUE(adapter.openGestures.IsEmpty());
}

}  // namespace
