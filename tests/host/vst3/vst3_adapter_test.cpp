/*
 * Plays the host against one adapter object and checks what arrives at the plug-in, at the
 * component handler and in the host's output lists. The fixture wraps a spying plug-in in a
 * recording adapter, initializes it and connects a handler; a further helper sets up, activates
 * and starts processing, after which tests hand in blocks. Buses, MIDI and special rows have to be
 * given to the plug-in before the adapter is made, because initialization builds the bus and
 * parameter lists from them. Host input is read back from the adapter's recorded changes, messages
 * and transports, which pile up over blocks, so table tests clear them or look at the last entry.
 * Many tables run all rows on the same adapter, and some rows rely on the values that earlier rows
 * left behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "RecordingVST3Adapter.h"
#include "storage/store/YStoreContext.h"
#include "AdapterSurroundings.h"
#include "VST3TestHost.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// A plug-in of the adapter tests that also records the program changes it is given.
class SpyPlugin final : public VSTTestPlugin {
 public:
  using VSTTestPlugin::VSTTestPlugin;
  // Records the call and does not pass it on to the base class, so a test sees the arguments
  // exactly as the adapter gave them.
  void ProcessProgramChange(std::int32_t offset, double position, std::int32_t channel, std::uint8_t program) override {
    programs.push_back({offset, position, channel, program});
  }
  void Store(const YStoreContext& context) override {
    // The conditional yields the counter itself, so the increment lands on the chosen field.
    // Counting before the base class runs means that a call counts as soon as it is entered,
    // whatever the base then makes of the context. The state tests compare these counts to tell a
    // real load or save from one the adapter skipped.
    ++(context.IsSaving() ? saves : loads);
    VSTTestPlugin::Store(context);
  }
  std::int32_t loads = 0;
  std::int32_t saves = 0;
  // Filled by aggregate initialization in ProcessProgramChange, so the order of the fields has to
  // match the order of that method's arguments.
  struct Program {
    std::int32_t offset;
    double position;
    std::int32_t channel;
    std::int32_t program;
  };
  std::vector<Program> programs;
};

class VST3Adapter : public ::testing::Test, protected AdapterSurroundings {
 protected:
  // Terminates before giving up the fixture's reference and expects that reference to be the last:
  // a test that forgets to release a queried interface fails here with a count above 0. A test may
  // have called terminate itself, so a second call has to be harmless.
  ~VST3Adapter() override {
    if (adapter != nullptr) {
      adapter->terminate();
      EXPECT_EQ(adapter->release(), 0u);
    }
  }

  // The plug-in with rows "Gain" and "Mix" unless the test adds its own first.
  RecordingVST3Adapter& Make(bool initialize = true) {
    // A test that needs other buses, MIDI or rows sets the plugin field first; this keeps that
    // object instead of replacing it.
    if (plugin == nullptr) plugin = NewPlugin();
    // Default rows go only into a plug-in without rows. With AddText("Level") called first, row 0
    // is "Level" and there is no row 1.
    if (plugin->GetRowCount() == 0) {
      plugin->Add("Gain");
      plugin->Add("Mix");
    }
    // The adapter is handed the raw plug-in pointer; the fixture keeps its copy for looking inside
    // and does not delete the object.
    adapter = MakeRecordingVST3Adapter(plugin);
    // The handler is connected after initialize, in the order a host uses. With false neither call
    // is made, which lets the query test count references on an object nothing else has touched.
    if (initialize) {
      adapter->initialize(host.AsUnknown());
      adapter->setComponentHandler(&handler);
    }
    return *adapter;
  }
  // Assign the result to the plugin field before calling Make; otherwise Make creates another one.
  SpyPlugin* NewPlugin() { return new SpyPlugin(CreationInfoFor(module)); }
  // Needs Make first, since it uses the adapter. The three steps follow the order VST3 asks of a
  // host: setup while inactive, then activation, then processing. Tests that change something
  // between these steps, such as the latency test, make the calls themselves.
  void Start(std::int32_t maxBlock = 512) {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlock, 48000.0};
    adapter->setupProcessing(&setup);
    adapter->setActive(1);
    adapter->setProcessing(1);
  }

  // Null until a test or Make sets it.
  SpyPlugin* plugin = nullptr;
  // Holds one reference, which the destructor releases; null until Make.
  RecordingVST3Adapter* adapter = nullptr;
};

// Checks COM-like identity as well as counting: asking any part for IComponent has to lead back to
// the same pointer.
TEST_F(VST3Adapter, QueriesReachEveryPartOfTheOneObjectAndCountOnce) {
  Make(false);
  const vst3::InterfaceID* parts[] = {&vst3::kIComponentID,     &vst3::kIAudioProcessorID, &vst3::kIEditControllerID,
                                      &vst3::kIEditController2ID, &vst3::kIMidiMappingID,    &vst3::kIUnitInfoID,
                                      &vst3::kIInfoListenerID,  &vst3::kIPluginBaseID,     &vst3::kFUnknownID};
  for (const vst3::InterfaceID* id : parts) {
    void* object = nullptr;
    ASSERT_EQ(adapter->queryInterface(IID(*id), &object), vst3::kResultOk);
    ASSERT_NE(object, nullptr);
    // Every part answers for every other.
    void* again = nullptr;
    // The void pointer may be read as FUnknown because each VST3 interface starts with it.
    ASSERT_EQ(static_cast<vst3::FUnknown*>(object)->queryInterface(IID(vst3::kIComponentID), &again), vst3::kResultOk);
    EXPECT_EQ(again, static_cast<vst3::IComponent*>(adapter));
    static_cast<vst3::FUnknown*>(again)->release();
    // Make leaves one reference. The first query raises the count to 2 and the second to 3; the
    // release above brings it to 2 and this one to 1. A part with a counter of its own would show
    // another number.
    EXPECT_EQ(static_cast<vst3::FUnknown*>(object)->release(), 1u);
  }
  for (const vst3::InterfaceID* id : {&vst3::kIConnectionPointID, &vst3::kIPlugViewID, &vst3::kIBStreamID}) {
    // Starts as a non-null value so that the check below proves the adapter cleared it on refusal.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(adapter->queryInterface(IID(*id), &object), vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
  }
}

TEST_F(VST3Adapter, InitializeTakesTheHostNameAndBuildsBusesAndParametersOnce) {
  // Set before Make, because initialize is where the adapter asks the host for its name.
  host.name = u"Bitwig Studio";
  plugin = NewPlugin();
  plugin->SetInputBusCount(3);
  plugin->SetMIDI(true, true);
  Make();
  // Make has initialized already. The second call has to succeed without adding buses or
  // parameters again, which the exact counts below would reveal.
  EXPECT_EQ(adapter->initialize(host.AsUnknown()), vst3::kResultOk);
  EXPECT_EQ(Printable(adapter->hostInformation.hostName), "Bitwig Studio");
  // Two rows, one bypass and 130 controller parameters, numbers 0 to 129, for a single set of
  // channels because the plug-in has audio inputs.
  EXPECT_EQ(adapter->getParameterCount(), 2 + 1 + 130);
  // Only the second input is a side-chain; a third one counts as main again.
  const std::int32_t types[] = {vst3::kMain, vst3::kAux, vst3::kMain};
  for (std::int32_t i = 0; i < 3; ++i) {
    vst3::BusInfo bus{};
    ASSERT_EQ(adapter->getBusInfo(vst3::kAudio, vst3::kInput, i, &bus), vst3::kResultOk);
    EXPECT_EQ(bus.busType, types[i]) << i;
    EXPECT_EQ(bus.channelCount, 2) << i;
  }
  for (std::int32_t direction : {vst3::kInput, vst3::kOutput}) {
    vst3::BusInfo bus{};
    ASSERT_EQ(adapter->getBusInfo(vst3::kEvent, direction, 0, &bus), vst3::kResultOk);
    EXPECT_EQ(Narrow(bus.name), direction == vst3::kInput ? "Midi In" : "Midi Out");
    EXPECT_EQ(bus.channelCount, 16);
    EXPECT_EQ(bus.flags, vst3::kDefaultActive);
  }
  vst3::BusInfo bus{};
  // Media type 2 is neither audio nor event, and output index 1 is one past the single output.
  // Both are answered with a refusal, while a count for an unknown media type is 0.
  EXPECT_EQ(adapter->getBusInfo(2, vst3::kInput, 0, &bus), vst3::kResultFalse);
  EXPECT_EQ(adapter->getBusInfo(vst3::kAudio, vst3::kOutput, 1, &bus), vst3::kResultFalse);
  EXPECT_EQ(adapter->getBusCount(7, vst3::kInput), 0);
  // With three inputs the valid indices are 0 to 2.
  EXPECT_EQ(adapter->activateBus(vst3::kAudio, vst3::kInput, 3, 1), vst3::kResultFalse);
}

TEST_F(VST3Adapter, ParametersOfAPluginWithoutInputsCoverSixteenChannels) {
  plugin = NewPlugin();
  plugin->SetInputBusCount(0);
  Make();
  // Without audio inputs each of the 16 channels gets its own 130 controllers: 16 * 130 = 2080.
  ASSERT_EQ(adapter->getParameterCount(), 2 + 1 + 2080);
  vst3::ParameterInfo info{};
  ASSERT_EQ(adapter->getParameterInfo(adapter->getParameterCount() - 1, &info), vst3::kResultOk);
  // Ids run by channel from 10000: the last is 10000 + 15 * 130 + 129 = 12079. Ids count channels
  // from 0, titles count them from 1.
  EXPECT_EQ(info.id, 12079u);
  EXPECT_EQ(Narrow(info.title), "MIDI CC 129 channel 16");
  // Indices 0 and 1 are the rows and index 2 the bypass, so the controllers begin at index 3.
  ASSERT_EQ(adapter->getParameterInfo(3, &info), vst3::kResultOk);
  EXPECT_EQ(Narrow(info.title), "MIDI CC 0 channel 1");
  vst3::ParamID id = 0;
  EXPECT_EQ(adapter->getMidiControllerAssignment(0, 5, 7, &id), vst3::kResultOk);
  // 10000 + 5 * 130 + 7 = 10657: here the channel does enter the id, unlike for a plug-in with
  // inputs.
  EXPECT_EQ(id, 10657u);
}

TEST_F(VST3Adapter, MIDIControllerAssignments) {
  Make();
  // For a plug-in with inputs all 16 channels share one set of ids, so channel 5 with controller 7
  // gives 10007 just as channel 0 would. Controllers 0 to 129 are accepted, where 128 is
  // aftertouch and 129 pitch bend; 130 and above, channel 16 and negative numbers are refused.
  const struct {
    std::int16_t channel;
    std::int16_t controller;
    vst3::tresult result;
    vst3::ParamID id;
  } rows[] = {
      {5, 7, vst3::kResultOk, 10007},     {0, 129, vst3::kResultOk, 10129}, {15, 128, vst3::kResultOk, 10128},
      {0, 130, vst3::kResultFalse, 0},    {0, 131, vst3::kResultFalse, 0},  {16, 7, vst3::kResultFalse, 0},
      {-1, 7, vst3::kResultFalse, 0},     {0, -1, vst3::kResultFalse, 0},
  };
  for (const auto& row : rows) {
    // Reset for each row, so a refused row cannot pass or fail on the id of the row before it.
    vst3::ParamID id = 0;
    EXPECT_EQ(adapter->getMidiControllerAssignment(0, row.channel, row.controller, &id), row.result)
        << row.channel << " " << row.controller;
    EXPECT_EQ(id, row.id) << row.channel << " " << row.controller;
  }
  EXPECT_EQ(adapter->getMidiControllerAssignment(0, 0, 7, nullptr), vst3::kResultFalse);
}

TEST_F(VST3Adapter, ParameterTextsAndValues) {
  plugin = NewPlugin();
  // Longer than 127 characters on purpose, to reach the limit of the host's text field. As the
  // test adds this row itself, Make adds no others.
  plugin->AddText("Level", "A value text that goes on and on and on and on and on and on and on and on and on and on "
                           "and on and on and on and on and on and on",
                  "dB");
  Make();
  vst3::String128 text;
  ASSERT_EQ(adapter->getParamStringByValue(0, 0.5, text), vst3::kResultOk);
  // String128 has room for 128 units, and the last is needed for the terminating zero.
  EXPECT_EQ(Narrow(text).size(), 127u) << "cut to the host's field";
  // Controllers have no text of their own in the plug-in, so the value is printed with four
  // decimals.
  ASSERT_EQ(adapter->getParamStringByValue(10007, 0.5, text), vst3::kResultOk);
  EXPECT_EQ(Narrow(text), "0.5000");
  ASSERT_EQ(adapter->getParamStringByValue(32767, 1.0, text), vst3::kResultOk);
  EXPECT_EQ(Narrow(text), "Off") << "the text follows the plug-in's bypass, not the value";
  plugin->SetBypass(true);
  ASSERT_EQ(adapter->getParamStringByValue(32767, 0.0, text), vst3::kResultOk);
  EXPECT_EQ(Narrow(text), "On");
  EXPECT_EQ(adapter->getParamNormalized(32767), 1.0);
  // No block has run, so the plug-in is still bypassed; the 0.0 read back next is the remembered
  // host value and not the plug-in's state.
  EXPECT_EQ(adapter->setParamNormalized(32767, 0.0), vst3::kResultOk);
  EXPECT_EQ(adapter->getParamNormalized(32767), 0.0) << "as every row: the host's value until a block applies it";
  // An id without a row is not an error here: the call succeeds with an empty text.
  ASSERT_EQ(adapter->getParamStringByValue(5000, 0.5, text), vst3::kResultOk);
  EXPECT_EQ(Narrow(text), "") << "no row";
  // Starts at -1 so that the 0.0 below is known to have been written. Text typed for a controller
  // is not parsed: "0.7" succeeds but yields 0.
  double value = -1.0;
  char16_t typed[] = u"0.7";
  EXPECT_EQ(adapter->getParamValueByString(10007, typed, &value), vst3::kResultOk);
  EXPECT_EQ(value, 0.0);
  // Plain and normalized values are the same in both directions, even for an id that was never
  // registered.
  EXPECT_EQ(adapter->normalizedParamToPlain(0, 0.3), 0.3);
  EXPECT_EQ(adapter->plainParamToNormalized(99999, 0.3), 0.3);
  EXPECT_EQ(adapter->setKnobMode(2), vst3::kResultOk);
  EXPECT_EQ(adapter->openHelp(0), vst3::kResultFalse);
  EXPECT_EQ(adapter->openAboutBox(0), vst3::kResultFalse);
}

// The host's own threads get the true text once a busy table is free; its audio thread is refused.
TEST_F(VST3Adapter, ABusyTableDelaysTheHostsQueriesAndRefusesItsAudioThread) {
  plugin = NewPlugin();
  plugin->AddText("Level", "3 dB", "dB");
  Make();
  // Keeps the parameter table locked until busy.reset() below.
  auto busy = std::make_unique<LockHolder>(plugin->GetParameterTableLock());
  std::string refused = "?";
  // The audio scope closes before the query is made, so this checks that the thread stays known as
  // an audio thread between blocks too. It must get an empty text at once instead of waiting for
  // the lock; "?" as the start value shows that the text was really written.
  std::thread([&] {
    { const YAudioThreadScope block; }
    vst3::String128 text;
    adapter->getParamStringByValue(0, 0.5, text);
    refused = Narrow(text);
  }).join();
  EXPECT_EQ(refused, "");
  std::string shown;
  // This thread has never run an audio scope, so it counts as one of the host's ordinary threads
  // and may wait.
  std::thread reader([&] {
    vst3::String128 text;
    adapter->getParamStringByValue(0, 0.5, text);
    shown = Narrow(text);
  });
  // Gives the reader time to arrive at the held lock. Should it be slower than that, it finds the
  // table free and the test still passes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The lock has to go before the join, because the reader may be waiting for it.
  busy.reset();
  reader.join();
  EXPECT_EQ(shown, "3 dB");
}

TEST_F(VST3Adapter, PendingValuesAnswerUntilTheNextBlock) {
  Make();
  Start();
  EXPECT_EQ(adapter->setParamNormalized(1, 0.25), vst3::kResultOk);
  EXPECT_EQ(adapter->setParamNormalized(1, 0.75), vst3::kResultOk) << "one record per id";
  EXPECT_EQ(adapter->setParamNormalized(4000, 0.5), vst3::kResultFalse) << "not registered, still remembered";
  EXPECT_EQ(adapter->setParamNormalized(1, std::nan("")), vst3::kResultFalse);
  // Ids 1 and 4000 are held: the second value for id 1 replaced the first, and the NaN was not
  // stored.
  EXPECT_EQ(adapter->GetPendingValueCount(), 2);
  EXPECT_EQ(adapter->getParamNormalized(1), 0.75);
  StereoBlock block(64);
  // The block carries no parameter points, so 0.75 is forgotten and not applied to the row.
  adapter->process(&block.data);
  EXPECT_EQ(adapter->GetPendingValueCount(), 0);
  EXPECT_EQ(adapter->getParamNormalized(1), 0.0) << "the plug-in's own value again";
  // Many ids between two blocks, rows and ids beyond them alike, each answering its last value.
  const vst3::ParamID ids[] = {0, 1, 2, 3, 4000, 9999, 10000, RecordingVST3Adapter::kBypassID, 5};
  // The second round overwrites the first. Id 9999 has remainder 3 and ends at (3 + 1) / 8 = 0.5.
  // Eighths are exact in binary, so the comparison needs no tolerance.
  for (int round = 0; round < 2; ++round) {
    for (const vst3::ParamID id : ids) adapter->setParamNormalized(id, (id % 7 + round) / 8.0);
  }
  EXPECT_EQ(adapter->GetPendingValueCount(), static_cast<std::int32_t>(std::size(ids)));
  for (const vst3::ParamID id : ids) EXPECT_EQ(adapter->getParamNormalized(id), (id % 7 + 1) / 8.0) << id;
  adapter->process(&block.data);
  EXPECT_EQ(adapter->GetPendingValueCount(), 0);
  // The same id is used again after the clearing, so a leftover entry would show as a wrong value
  // or a wrong count.
  adapter->setParamNormalized(9999, 0.5);
  EXPECT_EQ(adapter->getParamNormalized(9999), 0.5) << "a slot cleared with its block is free again";
  EXPECT_EQ(adapter->GetPendingValueCount(), 1);
}

TEST_F(VST3Adapter, HostPointsReachTheirTargets) {
  Make();
  Start();
  constexpr std::int32_t kSamples = 64;
  // The rows run in order on one adapter, and the row "at the value it has" depends on the 0.375
  // set just before it. Reordering the table changes what counts as new.
  const struct {
    const char* name;
    vst3::ParamID id;
    // Offsets are brought into the block before they reach a row: -7 becomes 0 and 1000 becomes
    // 64. The last sample, 63, is also reported at 64, the end of the block, whereas an offset of
    // 3 stays 3.
    std::int32_t offset;
    // Row values are limited to 0 to 1 and a NaN is dropped. 0.375 + 1e-9 becomes the same float
    // as 0.375, so it counts as no change.
    double value;
    std::vector<RecordingVST3Adapter::Change> changes;
    // Controller values scale to 0 to 127 with rounding: 0.5 * 127 = 63.5 gives 64. Pitch bend
    // uses 14 bits split into low and high halves, so its centre is 0x00, 0x40 and its top 0x7F,
    // 0x7F. Aftertouch carries its value in the second byte. Id 10137 would be controller 7 of a
    // second channel, which a plug-in with inputs does not have.
    std::vector<std::array<std::uint8_t, 4>> messages;
  } rows[] = {
      {"row at 0", 0, 0, 0.25, {{0, 0, 0.25}}, {}},
      {"row at the last sample", 1, kSamples - 1, 0.5, {{kSamples, 1, 0.5}}, {}},
      {"row beyond the block", 1, 1000, 0.625, {{kSamples, 1, 0.625}}, {}},
      {"row before the block", 1, -7, 0.375, {{0, 1, 0.375}}, {}},
      // What the host holds already, within a float's precision: nothing new.
      {"row at the value it has", 1, 5, 0.375 + 1e-9, {}, {}},
      {"row value below 0", 0, 3, -1.0, {{3, 0, 0.0}}, {}},
      {"row value above 1", 0, 3, 2.0, {{3, 0, 1.0}}, {}},
      {"row value NaN", 0, 3, std::nan(""), {}, {}},
      {"unregistered row", 2, 0, 0.5, {}, {}},
      {"id 32768", 32768, 0, 0.5, {}, {}},
      {"id 0xFFFFFFFF", 0xFFFFFFFF, 0, 0.5, {}, {}},
      {"controller 7", 10007, 5, 0.5, {}, {{0xB0, 7, 64, 1}}},
      {"controller 7 at 1", 10007, 5, 1.0, {}, {{0xB0, 7, 127, 1}}},
      {"aftertouch", 10128, 5, 1.0, {}, {{0xD0, 127, 0, 1}}},
      {"pitch bend centre", 10129, 5, 0.5, {}, {{0xE0, 0x00, 0x40, 1}}},
      {"pitch bend top", 10129, 5, 1.0, {}, {{0xE0, 0x7F, 0x7F, 1}}},
      {"second channel of an effect", 10137, 5, 0.5, {}, {}},
  };
  for (const auto& row : rows) {
    // The lists grow over blocks; the sizes checked below hold only if each row starts from empty
    // ones.
    adapter->changes.clear();
    adapter->messages.clear();
    FakeParameterChanges changes;
    changes.Add(row.id, {{row.offset, row.value}});
    StereoBlock block(kSamples);
    block.data.inputParameterChanges = &changes;
    adapter->process(&block.data);
    ASSERT_EQ(adapter->changes.size(), row.changes.size()) << row.name;
    for (std::size_t i = 0; i < row.changes.size(); ++i) {
      EXPECT_EQ(adapter->changes[i].offset, row.changes[i].offset) << row.name;
      EXPECT_EQ(adapter->changes[i].row, row.changes[i].row) << row.name;
      EXPECT_EQ(adapter->changes[i].value, row.changes[i].value) << row.name;
    }
    ASSERT_EQ(adapter->messages.size(), row.messages.size()) << row.name;
    for (std::size_t i = 0; i < row.messages.size(); ++i) {
      EXPECT_EQ(adapter->messages[i].bytes, row.messages[i]) << row.name;
      // The rows that produce a message all place their point at sample 5, which must arrive
      // unchanged.
      EXPECT_EQ(adapter->messages[i].offset, 5) << row.name;
    }
  }
}

TEST_F(VST3Adapter, BypassProgramAndControllersStillApplyWhileThePluginSendsAutomation) {
  Make();
  Start();
  // Runs first to leave a song position behind, which the program changes of the next block are
  // expected to carry.
  StereoBlock first(64);
  first.context.state = vst3::ProcessContext::kProjectTimeMusicValid;
  first.context.projectTimeMusic = 12.5;
  first.data.processContext = &first.context;
  adapter->process(&first.data);
  // Marks the plug-in as sending to the host. While the depth is raised, points for ordinary rows
  // are dropped as echoes, but bypass, programs and controllers have to pass.
  plugin->RaiseHostSendDepth();
  FakeParameterChanges changes;
  changes.Add(0, {{0, 0.5}});
  changes.Add(32767, {{10, 0.6}});
  // Three points in one queue have to give three program changes and not just the last one.
  changes.Add(32766, {{10, 1.0}, {20, 0.0}, {30, 0.5}});
  changes.Add(10007, {{3, 0.5}});
  StereoBlock block(64);
  block.data.inputParameterChanges = &changes;
  adapter->process(&block.data);
  plugin->LowerHostSendDepth();
  EXPECT_TRUE(adapter->changes.empty()) << "the echo of the plug-in's own automation";
  EXPECT_TRUE(plugin->IsBypassed());
  ASSERT_EQ(plugin->programs.size(), 3u);
  // 1.0, 0.0 and 0.5 scale to 127, 0 and 64, the last rounded up from 63.5. Their offsets of 10,
  // 20 and 30 are not kept: the changes arrive at offset 0.
  const std::int32_t programs[] = {127, 0, 64};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plugin->programs[i].program, programs[i]) << i;
    EXPECT_EQ(plugin->programs[i].offset, 0) << i;
    EXPECT_EQ(plugin->programs[i].channel, 0) << i;
    EXPECT_EQ(plugin->programs[i].position, 12.5) << "the position before this block's" << i;
  }
  ASSERT_EQ(adapter->messages.size(), 1u);
  // The block still points at this object, so refilling its queues is enough for the next call.
  changes.queues.clear();
  // Exactly 0.5 switches the bypass off, whereas the 0.6 above switched it on.
  changes.Add(32767, {{0, 0.5}});
  adapter->process(&block.data);
  EXPECT_FALSE(plugin->IsBypassed());
}

// A host flushes parameter changes with a call of no samples while its transport stands.
TEST_F(VST3Adapter, ABlockOfNoSamplesAppliesOnlyItsParameterChanges) {
  Make();
  Start();
  FakeParameterChanges changes;
  changes.Add(0, {{0, 0.5}});
  changes.Add(32767, {{0, 1.0}});
  FakeEventList events;
  vst3::Event note{};
  note.type = vst3::Event::kNoteOnEvent;
  note.noteOn = {0, 60, 0.0f, 1.0f, 0, -1};
  events.events.push_back(note);
  // Leaves a pending value behind, so that the count of 0 below shows that the flush cleared it.
  adapter->setParamNormalized(0, 0.5);
  // The negative length comes first because it must change nothing: no row change and no bypass.
  // The length 0 then applies both points, which makes the totals after the loop one change and a
  // bypassed plug-in.
  for (std::int32_t samples : {-5, 0}) {
    StereoBlock block(samples);
    block.data.inputParameterChanges = &changes;
    block.data.inputEvents = &events;
    block.context.state = vst3::ProcessContext::kTempoValid;
    block.context.tempo = 99.0;
    block.data.processContext = &block.context;
    EXPECT_EQ(adapter->process(&block.data), vst3::kResultOk);
    EXPECT_EQ(adapter->changes.size(), samples < 0 ? 0u : 1u) << samples;
    EXPECT_EQ(plugin->IsBypassed(), samples == 0) << samples;
  }
  ASSERT_EQ(adapter->changes.size(), 1u);
  EXPECT_EQ(adapter->changes[0].offset, 0);
  EXPECT_EQ(adapter->changes[0].value, 0.5);
  EXPECT_EQ(adapter->GetPendingValueCount(), 0) << "applied";
  EXPECT_TRUE(adapter->messages.empty()) << "events belong to a block of samples";
  EXPECT_TRUE(adapter->transports.empty());
  // -1 stands for no tempo; the 99 in the context must not have been read by either call.
  EXPECT_EQ(adapter->transport.tempo, -1.0);
  // A call without data is accepted as having nothing to do.
  EXPECT_EQ(adapter->process(nullptr), vst3::kResultOk);
}

TEST_F(VST3Adapter, TransportFromTheProcessContext) {
  Make();
  Start();
  using Context = vst3::ProcessContext;
  // Expected values of -1 mean that the host gave nothing usable. Each block starts again from
  // these defaults: after the 6/8 and 7/16 rows, a block without a valid signature is back at 4/4.
  const struct {
    const char* name;
    std::uint32_t state;
    // A tempo has to be above 1.0 and a number to count. The cycle depends on the active flag, not
    // on the valid flag, and a length of 1e-11 is treated as no cycle.
    double tempo, music, bar, cycleStart, cycleEnd;
    // Signature parts below 1 are raised to 1, so 0 over -3 becomes 1/1.
    std::int32_t numerator, denominator;
    // The bar start snaps to the length of a beat, 4 / denominator quarters. In 6/8 a beat is 0.5,
    // so 3.2 becomes 3.0; in 7/16 it is 0.25, so 3.3 becomes 3.25.
    double expectedTempo, expectedPosition, expectedBar, expectedCycleStart;
    std::int32_t expectedNumerator, expectedDenominator;
    bool playing;
  } rows[] = {
      {"nothing valid", 0, 120, 4, 4, 0, 8, 3, 4, -1, -1, -1, -1, 4, 4, false},
      {"tempo 1.0 is none", Context::kTempoValid, 1.0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 4, 4, false},
      {"tempo 1.5", Context::kTempoValid, 1.5, 0, 0, 0, 0, 0, 0, 1.5, -1, -1, -1, 4, 4, false},
      {"tempo NaN", Context::kTempoValid, std::nan(""), 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 4, 4, false},
      {"position", Context::kProjectTimeMusicValid, 0, 7.25, 0, 0, 0, 0, 0, -1, 7.25, -1, -1, 4, 4, false},
      {"6/8 bar 3.2", Context::kTimeSigValid | Context::kBarPositionValid, 0, 0, 3.2, 0, 0, 6, 8, -1, -1, 3.0, -1, 6, 8,
       false},
      {"4/4 bar 3.2", Context::kTimeSigValid | Context::kBarPositionValid, 0, 0, 3.2, 0, 0, 4, 4, -1, -1, 3.0, -1, 4, 4,
       false},
      {"x/16 bar 3.3", Context::kTimeSigValid | Context::kBarPositionValid, 0, 0, 3.3, 0, 0, 7, 16, -1, -1, 3.25, -1, 7,
       16, false},
      {"signature below 1", Context::kTimeSigValid, 0, 0, 0, 0, 0, 0, -3, -1, -1, -1, -1, 1, 1, false},
      {"cycle", Context::kCycleActive, 0, 0, 0, 2, 6, 0, 0, -1, -1, -1, 2, 4, 4, false},
      {"cycle too short", Context::kCycleActive, 0, 0, 0, 2, 2 + 1e-11, 0, 0, -1, -1, -1, -1, 4, 4, false},
      {"cycle not active", Context::kCycleValid, 0, 0, 0, 2, 6, 0, 0, -1, -1, -1, -1, 4, 4, false},
      {"playing", Context::kPlaying, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 4, 4, true},
  };
  for (const auto& row : rows) {
    StereoBlock block(32);
    block.context.state = row.state;
    // The sample position needs no flag: it is expected in every row, even where the state is 0.
    block.context.projectTimeSamples = 4800;
    block.context.tempo = row.tempo;
    block.context.projectTimeMusic = row.music;
    block.context.barPositionMusic = row.bar;
    block.context.cycleStartMusic = row.cycleStart;
    block.context.cycleEndMusic = row.cycleEnd;
    block.context.timeSigNumerator = row.numerator;
    block.context.timeSigDenominator = row.denominator;
    block.data.processContext = &block.context;
    adapter->process(&block.data);
    const YTransportRecord& t = adapter->transports.back();
    EXPECT_EQ(t.samplePosition, 4800) << row.name;
    EXPECT_EQ(t.tempo, row.expectedTempo) << row.name;
    EXPECT_EQ(t.position, row.expectedPosition) << row.name;
    EXPECT_DOUBLE_EQ(t.barStart, row.expectedBar) << row.name;
    EXPECT_EQ(t.cycleStart, row.expectedCycleStart) << row.name;
    EXPECT_EQ(t.numerator, row.expectedNumerator) << row.name;
    EXPECT_EQ(t.denominator, row.expectedDenominator) << row.name;
    EXPECT_EQ((t.flags & YTransportRecord::Playing) != 0, row.playing) << row.name;
  }
}

TEST_F(VST3Adapter, HostEventsBecomeMessages) {
  Make();
  Start();
  // A data event whose bytes are exactly as long as the host says.
  std::unique_ptr<std::uint8_t[]> two(new std::uint8_t[2]{0xC3, 0x05});
  // Longer than the four bytes a message holds, so only its first four arrive. The two-byte array
  // above is filled up with zeros instead, since reading further would leave the array.
  std::unique_ptr<std::uint8_t[]> six(new std::uint8_t[6]{0xF0, 1, 2, 3, 4, 0xF7});
  // Hides the fixture's Make from here on, which is why the adapter is made first. The sample
  // offset of 9 is checked for each message.
  const auto Make = [](std::uint16_t type) {
    vst3::Event event{};
    event.type = type;
    event.sampleOffset = 9;
    return event;
  };
  const struct {
    const char* name;
    vst3::Event event;
    // Velocity and pressure scale to 0 to 127: 0.5 gives 64 and 2.0 is limited to 127. A note on
    // with velocity 0 turns into a note off, as in MIDI, but one with a NaN stays a note on with
    // velocity 0. Channels outside 0 to 15 and pitches outside 0 to 127 drop the event, because
    // they would not fit into the status and data bytes.
    std::vector<std::array<std::uint8_t, 4>> messages;
  } rows[] = {
      {"note on", [&] { auto e = Make(0); e.noteOn = {2, 60, 0, 1.0f, 0, -1}; return e; }(), {{0x92, 60, 127, 1}}},
      {"note on 0.5", [&] { auto e = Make(0); e.noteOn = {0, 60, 0, 0.5f, 0, -1}; return e; }(), {{0x90, 60, 64, 1}}},
      {"note on 0.0 is a note off", [&] { auto e = Make(0); e.noteOn = {3, 61, 0, 0.0f, 0, -1}; return e; }(),
       {{0x83, 61, 0, 1}}},
      {"note on velocity 2", [&] { auto e = Make(0); e.noteOn = {0, 60, 0, 2.0f, 0, -1}; return e; }(), {{0x90, 60, 127, 1}}},
      {"note on velocity NaN", [&] { auto e = Make(0); e.noteOn = {0, 60, 0, std::nanf(""), 0, -1}; return e; }(),
       {{0x90, 60, 0, 1}}},
      {"note on channel 16", [&] { auto e = Make(0); e.noteOn = {16, 60, 0, 1.0f, 0, -1}; return e; }(), {}},
      {"note on channel -1", [&] { auto e = Make(0); e.noteOn = {-1, 60, 0, 1.0f, 0, -1}; return e; }(), {}},
      {"note on pitch 128", [&] { auto e = Make(0); e.noteOn = {0, 128, 0, 1.0f, 0, -1}; return e; }(), {}},
      {"note off", [&] { auto e = Make(1); e.noteOff = {1, 50, 0.5f, -1, 0}; return e; }(), {{0x81, 50, 64, 1}}},
      {"note off pitch -2", [&] { auto e = Make(1); e.noteOff = {1, -2, 0.5f, -1, 0}; return e; }(), {}},
      {"poly pressure", [&] { auto e = Make(3); e.polyPressure = {4, 70, 1.0f, -1}; return e; }(), {{0xA4, 70, 127, 1}}},
      {"poly pressure channel 20", [&] { auto e = Make(3); e.polyPressure = {20, 70, 1.0f, -1}; return e; }(), {}},
      {"two data bytes", [&] { auto e = Make(2); e.data = {2, 0, two.get()}; return e; }(), {{0xC3, 0x05, 0, 0}}},
      {"six data bytes", [&] { auto e = Make(2); e.data = {6, 0, six.get()}; return e; }(), {{0xF0, 1, 2, 3}}},
      {"no data", [&] { auto e = Make(2); e.data = {0, 0, six.get()}; return e; }(), {}},
      {"null data", [&] { auto e = Make(2); e.data = {4, 0, nullptr}; return e; }(), {}},
      {"other type", Make(6), {}},
  };
  for (const auto& row : rows) {
    adapter->messages.clear();
    FakeEventList events;
    events.events.push_back(row.event);
    StereoBlock block(32);
    block.data.inputEvents = &events;
    adapter->process(&block.data);
    ASSERT_EQ(adapter->messages.size(), row.messages.size()) << row.name;
    for (std::size_t i = 0; i < row.messages.size(); ++i) {
      EXPECT_EQ(adapter->messages[i].bytes, row.messages[i]) << row.name;
      EXPECT_EQ(adapter->messages[i].offset, 9) << row.name;
    }
  }
}

TEST_F(VST3Adapter, GeneratedMIDIReachesTheHostInOrder) {
  plugin = NewPlugin();
  // Without MIDI output the adapter keeps no queue and the test would see no events.
  plugin->SetMIDI(true, true);
  Make();
  Start();
  // One message of each kind, with the event type it has to become. Kinds without a VST3 event of
  // their own, such as pitch bend and program change, travel as legacy controller events, and a
  // system message as raw data.
  const struct {
    std::array<std::uint8_t, 4> message;
    std::uint16_t type;
  } rows[] = {
      {{0x92, 60, 127, 1}, vst3::Event::kNoteOnEvent},         {{0x81, 61, 0, 1}, vst3::Event::kNoteOffEvent},
      {{0xB3, 7, 100, 5}, vst3::Event::kLegacyMIDICCOutEvent}, {{0xE1, 0x00, 0x40, 1}, vst3::Event::kLegacyMIDICCOutEvent},
      {{0xA2, 64, 127, 1}, vst3::Event::kPolyPressureEvent},   {{0xC0, 5, 0, 0}, vst3::Event::kLegacyMIDICCOutEvent},
      {{0xD5, 99, 0, 0}, vst3::Event::kLegacyMIDICCOutEvent},  {{0xF8, 0, 0, 0}, vst3::Event::kDataEvent},
  };
  // The index doubles as the sample offset, so the offsets prove the order further down.
  for (std::size_t i = 0; i < std::size(rows); ++i) adapter->GenerateMIDIEvent(static_cast<std::int32_t>(i), rows[i].message.data());
  StereoBlock block(32);
  // This block has no output list; the events must survive it and go out with the next one.
  adapter->process(&block.data);
  EXPECT_EQ(adapter->GetQueuedMIDICount(), 8) << "kept while the host gives no output list";
  FakeEventList output;
  block.data.outputEvents = &output;
  adapter->process(&block.data);
  ASSERT_EQ(output.events.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(output.events[i].type, rows[i].type) << i;
    EXPECT_EQ(output.events[i].sampleOffset, static_cast<std::int32_t>(i)) << i;
    EXPECT_EQ(output.events[i].busIndex, 0) << i;
  }
  const vst3::Event* e = output.events.data();
  EXPECT_EQ(e[0].noteOn.channel, 2);
  EXPECT_EQ(e[0].noteOn.pitch, 60);
  // Velocity goes from 0 to 127 back to 0 to 1, so 127 is exactly 1.0.
  EXPECT_EQ(e[0].noteOn.velocity, 1.0f);
  EXPECT_EQ(e[0].noteOn.noteId, -1);
  EXPECT_EQ(e[1].noteOff.velocity, 0.0f);
  EXPECT_EQ(e[2].midiCCOut.controlNumber, 7);
  EXPECT_EQ(e[2].midiCCOut.channel, 3);
  EXPECT_EQ(e[2].midiCCOut.value, 100);
  // The fourth byte of a controller message is passed along as the second value.
  EXPECT_EQ(e[2].midiCCOut.value2, 5);
  EXPECT_EQ(e[3].midiCCOut.controlNumber, 129);
  EXPECT_EQ(e[3].midiCCOut.channel, 1);
  // The low half of the bend goes into value and the high half into value2.
  EXPECT_EQ(e[3].midiCCOut.value, 0);
  EXPECT_EQ(e[3].midiCCOut.value2, 64);
  EXPECT_EQ(e[4].polyPressure.pitch, 64);
  EXPECT_EQ(e[4].polyPressure.pressure, 1.0f);
  // Outgoing program changes use number 130, although getMidiControllerAssignment refuses that
  // number for input.
  EXPECT_EQ(e[5].midiCCOut.controlNumber, 130) << "program change";
  EXPECT_EQ(e[5].midiCCOut.value, 5);
  EXPECT_EQ(e[6].midiCCOut.controlNumber, 128) << "channel pressure";
  EXPECT_EQ(e[6].midiCCOut.channel, 5);
  EXPECT_EQ(e[6].midiCCOut.value, 99);
  // A data event carries all four bytes of the message, including the zeros that fill it up.
  EXPECT_EQ(output.dataBytes[7], (std::vector<std::uint8_t>{0xF8, 0, 0, 0}));
  EXPECT_EQ(adapter->GetQueuedMIDICount(), 0);
}

TEST_F(VST3Adapter, TheOutputQueueKeepsTheNewest4096Events) {
  plugin = NewPlugin();
  plugin->SetMIDI(true, true);
  Make();
  Start();
  // Ten more than the queue holds. The mask keeps the note number within 0 to 127, so the events
  // are told apart by their offsets.
  for (std::int32_t i = 0; i < 4096 + 10; ++i) {
    const std::uint8_t message[4] = {0x90, static_cast<std::uint8_t>(i & 0x7F), 100, 1};
    adapter->GenerateMIDIEvent(i, message);
  }
  FakeEventList output;
  StereoBlock block(32);
  block.data.outputEvents = &output;
  adapter->process(&block.data);
  ASSERT_EQ(output.events.size(), 4096u);
  // The oldest ten, offsets 0 to 9, were pushed out. The newest keeps its offset of 4105 though
  // the block has 32 samples: offsets are not limited on the way out.
  EXPECT_EQ(output.events.front().sampleOffset, 10);
  EXPECT_EQ(output.events.back().sampleOffset, 4105);
}

// A plug-in without an event output bus keeps no output queue: what it generates anyway reaches
// no host.
TEST_F(VST3Adapter, APlugInThatSendsNoMIDIHandsTheHostNoEvents) {
  // The default plug-in has MIDI switched off, unlike in the two tests before.
  Make();
  Start();
  const std::uint8_t message[4] = {0x90, 60, 100, 1};
  adapter->GenerateMIDIEvent(0, message);
  EXPECT_EQ(adapter->GetQueuedMIDICount(), 0);
  FakeEventList output;
  StereoBlock block(32);
  block.data.outputEvents = &output;
  adapter->process(&block.data);
  EXPECT_TRUE(output.events.empty());
}

TEST_F(VST3Adapter, NotificationsReachTheComponentHandler) {
  Make();
  adapter->BeginParameterEdit(1);
  adapter->SendParameterValue(1, 0.5);
  // Unlike a NaN from the host, which is dropped, one from the plug-in is told to the host as 0.
  adapter->SendParameterValue(1, std::nan(""));
  adapter->EndParameterEdit(1);
  adapter->SendBypassAutomation(true);
  // Raising and lowering the depth has to balance; if it stayed raised, later host points for rows
  // would be dropped as echoes.
  EXPECT_EQ(plugin->GetHostSendDepth(), 0);
  adapter->UpdateParameterNames();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 1", "perform 1 0.500000", "perform 1 0.000000", "end 1",
                                                     "perform 32767 1.000000", "restart 20"}));
  // Drops the handler, so later notifications have nowhere to go and must not use the old pointer.
  // The fixture terminates once more when the test ends.
  adapter->terminate();
  handler.calls.clear();
  adapter->SendBypassAutomation(false);
  adapter->BeginParameterEdit(1);
  adapter->UpdateParameterNames();
  EXPECT_TRUE(handler.calls.empty()) << "no handler after terminate";
  // Back at 1, so the adapter has returned the reference it took.
  EXPECT_EQ(handler.references, 1);
}

// The host's point of a block on its audio thread lands right after the refresh read the row's
// value: the handler is not told that older value over it, and the host's next point of the older
// value reaches the row as no echo.
TEST_F(VST3Adapter, AHostPointAfterTheRefreshReadTheRowIsNotToldOver) {
  plugin = NewPlugin();
  TextParameter& level = plugin->AddText("Level", "", "");
  Make();
  Start();
  // Plays one host block with a single point for row 0.
  const auto point = [&](double value) {
    FakeParameterChanges changes;
    changes.Add(0, {{0, value}});
    StereoBlock block(64);
    block.data.inputParameterChanges = &changes;
    adapter->process(&block.data);
  };
  // Moves the row without telling the host, so the refresh below has something to report.
  level.SetNormalized(0.9);
  // The hook fixes the timing: the refresh has read 0.9, and before it goes on, another thread
  // runs a whole block that sets 0.6. Joining inside the hook makes sure that the block is over
  // when the refresh continues.
  level.afterRead = [&] { std::thread([&] { point(0.6); }).join(); };
  handler.calls.clear();
  YAudioPluginInterface::SendMovedRows(*plugin);
  EXPECT_TRUE(handler.calls.empty()) << "the host's own newer point stands";
  // Had the refresh noted 0.9 as the value the host holds, this point would be dropped as nothing
  // new.
  point(0.9);
  ASSERT_EQ(adapter->changes.size(), 2u) << "the host's point of the older value is no echo";
  EXPECT_EQ(adapter->changes[0].value, 0.6);
  EXPECT_EQ(adapter->changes[1].value, 0.9);
}

TEST_F(VST3Adapter, ALatencyChangeDuringActivationIsToldByTheTimer) {
  plugin = NewPlugin();
  Make();
  // Does not use Start, because the layout has to change between the setup and the activation.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
  adapter->setupProcessing(&setup);
  handler.calls.clear();
  // Set without any notice; the adapter learns of it when the plug-in is set up again.
  plugin->latency = 32;
  // A channel count the plug-in has not seen, so the new layout sets it up again.
  vst3::SpeakerArrangement mono = vst3::kArrangementMono;
  ASSERT_EQ(adapter->setBusArrangements(&mono, 1, &mono, 1), vst3::kResultOk);
  adapter->setActive(1);
  EXPECT_TRUE(handler.calls.empty()) << "held while the host sets the processing up";
  // The held report goes out on the first tick after the activation, and the new latency can be
  // read from then on.
  adapter->OnTimer();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"restart 8"}));
  EXPECT_EQ(adapter->getLatencySamples(), 32u);
  adapter->OnTimer();
  // Neither another tick nor a direct report of the same 32 samples may make the host restart
  // again.
  adapter->ReportLatency(32);
  EXPECT_EQ(handler.calls.size(), 1u) << "told once";
}

TEST_F(VST3Adapter, BusArrangements) {
  plugin = NewPlugin();
  plugin->SetInputBusCount(2);
  Make();
  using vst3::SpeakerArrangement;
  // An arrangement is a bit mask with one bit per speaker, so its channel count is the number of
  // set bits, and 0 is a bus without channels.
  const SpeakerArrangement stereo = vst3::kArrangementStereo, mono = vst3::kArrangementMono, empty = 0;
  const SpeakerArrangement wide = 0xFFFF;  // 16 channels, beyond the limit of 8
  // Lists shorter than the plug-in's buses are accepted, even empty ones, but a listed bus has to
  // have between 1 and 8 channels.
  const struct {
    const char* name;
    std::vector<SpeakerArrangement> inputs, outputs;
    vst3::tresult result;
  } rows[] = {
      {"stereo with side-chain", {stereo, mono}, {stereo}, vst3::kResultOk},
      {"empty side-chain", {stereo, empty}, {stereo}, vst3::kResultFalse},
      {"too many channels in", {wide, stereo}, {stereo}, vst3::kResultFalse},
      {"too many channels out", {stereo, stereo}, {wide}, vst3::kResultFalse},
      {"empty output", {stereo, stereo}, {empty}, vst3::kResultFalse},
      {"no outputs", {stereo, stereo}, {}, vst3::kResultOk},
      {"no inputs", {}, {stereo}, vst3::kResultOk},
  };
  for (const auto& row : rows) {
    // Copied because the call takes pointers to non-const values while the table is const.
    std::vector<SpeakerArrangement> inputs = row.inputs, outputs = row.outputs;
    EXPECT_EQ(adapter->setBusArrangements(inputs.data(), static_cast<std::int32_t>(inputs.size()), outputs.data(),
                                          static_cast<std::int32_t>(outputs.size())),
              row.result)
        << row.name;
  }
  // The table rows ran on this adapter too, so a known layout is set before it is read back.
  std::vector<SpeakerArrangement> inputs = {stereo, mono}, outputs = {stereo};
  ASSERT_EQ(adapter->setBusArrangements(inputs.data(), 2, outputs.data(), 1), vst3::kResultOk);
  SpeakerArrangement arrangement = 0;
  ASSERT_EQ(adapter->getBusArrangement(vst3::kInput, 1, &arrangement), vst3::kResultOk);
  EXPECT_EQ(arrangement, mono);
  vst3::BusInfo bus{};
  ASSERT_EQ(adapter->getBusInfo(vst3::kAudio, vst3::kInput, 1, &bus), vst3::kResultOk);
  // The side-chain takes the host's mono layout, and its type stays aux.
  EXPECT_EQ(bus.channelCount, 1);
  EXPECT_EQ(bus.busType, vst3::kAux);
  EXPECT_EQ(adapter->getBusArrangement(vst3::kOutput, 1, &arrangement), vst3::kResultFalse);
  EXPECT_EQ(adapter->getBusArrangement(vst3::kInput, -1, &arrangement), vst3::kResultFalse);
  EXPECT_EQ(adapter->getBusArrangement(vst3::kInput, 0, nullptr), vst3::kResultFalse);
  // A null list is refused when its count says that there are entries; the empty lists in the
  // table come with a count of 0.
  EXPECT_EQ(adapter->setBusArrangements(nullptr, 2, outputs.data(), 1), vst3::kResultFalse);
}

TEST_F(VST3Adapter, ProcessingSetUp) {
  Make();
  EXPECT_EQ(adapter->canProcessSampleSize(vst3::kSample32), vst3::kResultOk);
  EXPECT_EQ(adapter->canProcessSampleSize(vst3::kSample64), vst3::kResultFalse);
  vst3::ProcessSetup doubles{vst3::kRealtime, vst3::kSample64, 512, 48000.0};
  EXPECT_EQ(adapter->setupProcessing(&doubles), vst3::kResultFalse);
  // A refused setup must not leave half of its values behind, so the rate is still at its start
  // value.
  EXPECT_EQ(plugin->GetHostSampleRate(), 0.0) << "nothing stored";
  // The rows build on each other. Block lengths are limited to 1 to 8192. A rate out of range or
  // not a number does not fail the call but leaves the last good one: 0.0 in the first row, where
  // none was set yet, and 44100 after the second. Prefetch does not count as offline.
  const struct {
    std::int32_t mode, maxBlock;
    double rate;
    bool offline;
    std::int32_t expectedBlock;
    double expectedRate;
  } rows[] = {
      {vst3::kOffline, 100000, 100.0, true, 8192, 0.0},  {vst3::kRealtime, 0, 44100.0, false, 1, 44100.0},
      {vst3::kPrefetch, 256, std::nan(""), false, 256, 44100.0}, {vst3::kRealtime, 512, 1e300, false, 512, 44100.0},
      {vst3::kRealtime, 4096, 384000.0, false, 4096, 384000.0},
  };
  for (const auto& row : rows) {
    vst3::ProcessSetup setup{row.mode, vst3::kSample32, row.maxBlock, row.rate};
    EXPECT_EQ(adapter->setupProcessing(&setup), vst3::kResultOk);
    EXPECT_EQ(plugin->IsOffline(), row.offline) << row.rate;
    EXPECT_EQ(plugin->GetMaximumBlockLength(), row.expectedBlock) << row.maxBlock;
    EXPECT_EQ(plugin->GetHostSampleRate(), row.expectedRate) << row.rate;
  }
  EXPECT_EQ(adapter->setupProcessing(nullptr), vst3::kResultFalse);
  // Without a declared tail the host is told that it is endless, so it does not stop calling while
  // sound may still come.
  EXPECT_EQ(adapter->getTailSamples(), vst3::kInfiniteTail) << "the plug-in declares no tail";
}

TEST_F(VST3Adapter, ActivationFlags) {
  Make();
  EXPECT_EQ(adapter->setActive(1), vst3::kResultOk);
  EXPECT_TRUE(adapter->IsActive());
  EXPECT_EQ(adapter->setProcessing(1), vst3::kResultOk);
  EXPECT_TRUE(adapter->IsProcessing());
  // Switched off in reverse order: processing stops before the adapter is deactivated.
  EXPECT_EQ(adapter->setProcessing(0), vst3::kResultOk);
  EXPECT_EQ(adapter->setActive(0), vst3::kResultOk);
  EXPECT_FALSE(adapter->IsActive());
  EXPECT_FALSE(adapter->IsProcessing());
}

TEST_F(VST3Adapter, StateTravelsWhateverTheStreamTakesPerWrite) {
  Make();
  plugin->SetBypass(true);
  MemoryBStream whole;
  ASSERT_EQ(adapter->getState(&whole), vst3::kResultOk);
  // Makes sure that the limits of 7 and 1 need more than one write; otherwise the loop would not
  // test resuming.
  ASSERT_GT(whole.bytes.size(), 7u);
  for (std::int32_t limit : {1000, 7, 1}) {
    MemoryBStream pieces;
    pieces.writeLimit = limit;
    ASSERT_EQ(adapter->getState(&pieces), vst3::kResultOk) << limit;
    EXPECT_EQ(pieces.bytes, whole.bytes) << limit;
    // The size divided by the limit, rounded up: 20 bytes at 7 per write would take 3 writes. More
    // would mean that bytes were offered again needlessly.
    EXPECT_EQ(pieces.writes, static_cast<std::int32_t>((whole.bytes.size() + limit - 1) / limit)) << limit;
  }
  MemoryBStream failing;
  failing.failing = true;
  EXPECT_EQ(adapter->getState(&failing), vst3::kResultFalse);
  // The save ends at the first failed write and does not try again.
  EXPECT_EQ(failing.writes, 1);
  MemoryBStream stalled;
  stalled.stalled = true;
  EXPECT_EQ(adapter->getState(&stalled), vst3::kResultFalse) << "a write that takes nothing ends the save";
  // Without this rule a stream that reports success but takes 0 bytes would keep the save looping
  // forever.
  EXPECT_EQ(stalled.writes, 1);
  EXPECT_EQ(adapter->getState(nullptr), vst3::kInvalidArgument);

  // Switched off again so that the bypass can come only from the loaded state.
  plugin->SetBypass(false);
  MemoryBStream read(whole.bytes);
  ASSERT_EQ(adapter->setState(&read), vst3::kResultOk);
  EXPECT_TRUE(plugin->IsBypassed());
}

TEST_F(VST3Adapter, TheSameStateLoadsAgainOnlyAfterAChange) {
  Make();
  Start();
  // The saved state has the bypass on while the plug-in is left with it off, so a load that really
  // happens is visible.
  plugin->SetBypass(true);
  MemoryBStream saved;
  ASSERT_EQ(adapter->getState(&saved), vst3::kResultOk);
  plugin->SetBypass(false);
  // Each entry is something after which the adapter may no longer assume that the plug-in still
  // matches the bytes it last loaded. Some of them do not alter the saved settings at all; they
  // still have to make the next load run.
  const struct {
    const char* name;
    std::function<void()> change;
  } roads[] = {
      {"a value set", [&] { plugin->SetBypass(false); }},
      {"a host's value", [&] { adapter->setParamNormalized(RecordingVST3Adapter::kBypassID, 0.0); }},
      {"a block",
       [&] {
         StereoBlock block(64);
         adapter->process(&block.data);
       }},
      {"a timer tick", [&] { adapter->OnTimer(); }},
      {"the storage step", [&] { adapter->RunStorageStepNow(); }},
      {"an undo step", [&] { plugin->UndoStoreSettings(true); }},
      {"the editor's size", [&] { plugin->SetEditorWidth(plugin->GetEditorWidth() + 10); }},
      {"a change beside blocks", [&] { adapter->ChangeStateBesideBlocks([](YAudioPluginBase&) { return true; }); }},
      {"a save",
       [&] {
         MemoryBStream other;
         adapter->getState(&other);
       }},
  };
  for (const auto& road : roads) {
    MemoryBStream first(saved.bytes);
    ASSERT_EQ(adapter->setState(&first), vst3::kResultOk) << road.name;
    // Read after the first load, because from the second entry on that load may be skipped: the
    // entry before ended by loading the same bytes.
    const std::int32_t loads = plugin->loads;
    // The controller side is handed the same bytes with nothing between: nothing to do.
    MemoryBStream again(saved.bytes);
    ASSERT_EQ(adapter->setState(&again), vst3::kResultOk) << road.name;
    EXPECT_EQ(plugin->loads, loads) << road.name;
    road.change();
    MemoryBStream after(saved.bytes);
    ASSERT_EQ(adapter->setState(&after), vst3::kResultOk) << road.name;
    // Exactly one more load: the repeated call above was skipped and this one was not.
    EXPECT_EQ(plugin->loads, loads + 1) << road.name;
    EXPECT_TRUE(plugin->IsBypassed()) << road.name;
  }
}

TEST_F(VST3Adapter, TheSameStateSavesAgainOnlyAfterAChange) {
  Make();
  MemoryBStream component;
  ASSERT_EQ(adapter->getState(&component), vst3::kResultOk);
  // The baseline is taken after the first save, so the next comparison shows whether the second
  // save asked the plug-in again.
  const std::int32_t saves = plugin->saves;
  MemoryBStream controller;
  // The second stream gets the same bytes without the plug-in storing anew.
  ASSERT_EQ(adapter->getState(&controller), vst3::kResultOk);
  EXPECT_EQ(plugin->saves, saves);
  EXPECT_EQ(controller.bytes, component.bytes);
  // Changes something the state contains, so the kept bytes are out of date and the plug-in has to
  // be asked.
  plugin->SetBypass(true);
  MemoryBStream changed;
  ASSERT_EQ(adapter->getState(&changed), vst3::kResultOk);
  EXPECT_EQ(plugin->saves, saves + 1);
  EXPECT_NE(changed.bytes, component.bytes);
}

TEST_F(VST3Adapter, ABadStateIsRefusedAndChangesNothing) {
  Make();
  // The state is saved with the bypass on and then offered with it off, so a truncated state
  // applied in part could show as a bypass.
  plugin->SetBypass(true);
  MemoryBStream whole;
  ASSERT_EQ(adapter->getState(&whole), vst3::kResultOk);
  plugin->SetBypass(false);
  std::vector<std::uint8_t> garbage(5000);
  // A fixed pattern, 11, 48, 85 and so on modulo 256, so the test gives the same result on each
  // run.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Begins like a proper state and breaks off in the middle, which a check of the beginning alone
  // would let through.
  std::vector<std::uint8_t> truncated(whole.bytes.begin(), whole.bytes.begin() + whole.bytes.size() / 2);
  for (const auto& bytes : {garbage, truncated}) {
    MemoryBStream stream(bytes);
    EXPECT_EQ(adapter->setState(&stream), vst3::kInternalError);
    EXPECT_FALSE(plugin->IsBypassed());
  }
  MemoryBStream empty;
  EXPECT_EQ(adapter->setState(&empty), vst3::kResultOk) << "nothing to load";
  EXPECT_EQ(adapter->setState(nullptr), vst3::kInvalidArgument);
}

TEST_F(VST3Adapter, UnitsProgramsAndViews) {
  Make();
  vst3::UnitInfo unit{};
  ASSERT_EQ(adapter->getUnitInfo(0, &unit), vst3::kResultOk);
  EXPECT_EQ(unit.id, 0);
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(Narrow(unit.name), "Root");
  // The root unit's list has the same number as the program parameter, 32766, which ties the two
  // together for the host.
  EXPECT_EQ(unit.programListId, 32766);
  EXPECT_EQ(adapter->getUnitInfo(1, &unit), vst3::kResultFalse);
  vst3::ProgramListInfo list{};
  ASSERT_EQ(adapter->getProgramListInfo(0, &list), vst3::kResultOk);
  EXPECT_EQ(Narrow(list.name), "Presets");
  EXPECT_EQ(list.programCount, 128);
  EXPECT_EQ(adapter->getProgramListInfo(1, &list), vst3::kResultFalse);
  vst3::String128 name;
  ASSERT_EQ(adapter->getProgramName(32766, 5, name), vst3::kResultOk);
  // Programs are named by their index, counted from 0.
  EXPECT_EQ(Narrow(name), "5");
  EXPECT_EQ(adapter->getProgramName(1, 5, name), vst3::kResultFalse);
  EXPECT_EQ(adapter->hasProgramPitchNames(32766, 0), vst3::kResultFalse);
  plugin->keyName = YString("Kick");
  // The answer follows the plug-in's key names at the time of the call, so it changes without a
  // new initialize.
  EXPECT_EQ(adapter->hasProgramPitchNames(32766, 0), vst3::kResultOk);
  ASSERT_EQ(adapter->getProgramPitchName(32766, 0, 36, name), vst3::kResultOk);
  EXPECT_EQ(Narrow(name), "Kick");
  EXPECT_EQ(adapter->getUnitCount(), 1);
  // The selection is stored without a check, although there is just one unit.
  EXPECT_EQ(adapter->selectUnit(3), vst3::kResultOk);
  EXPECT_EQ(adapter->getSelectedUnit(), 3);
  // The cast gives all three entries the same type, which the list in a range loop needs.
  for (const char* view : {"editor", "Editor", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(adapter->createView(view), nullptr) << "the plug-in offers no editor";
  }
}

TEST_F(VST3Adapter, ChannelContext) {
  Make();
  FakeAttributeList list;
  list.hasName = true;
  list.channelName = u"Drums";
  list.hasColor = true;
  // Wider than 32 bits on purpose: the part above is cut off and 0xFF336699 remains.
  list.channelColor = 0x12FF336699;
  EXPECT_EQ(adapter->setChannelContextInfos(&list), vst3::kResultOk);
  EXPECT_EQ(Printable(adapter->hostInformation.trackName), "Drums");
  EXPECT_EQ(adapter->GetChannelColor(), static_cast<std::int32_t>(0xFF336699));
  // Names are compared without regard to case, so this does not count as a change and the stored
  // spelling stays.
  list.channelName = u"DRUMS";
  adapter->setChannelContextInfos(&list);
  EXPECT_EQ(Printable(adapter->hostInformation.trackName), "Drums") << "the same name in other case";
  EXPECT_EQ(adapter->setChannelContextInfos(nullptr), vst3::kResultFalse);
}

}  // namespace
