#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "VSTTestHost.h"
#include "foundation/system/YGlobalOptions.h"
#include "host/common/AbbreviateName.h"
#include "host/vst2/YAudioPluginVSTEditor.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YUndoHistory.h"

namespace {

class VST2Adapter : public ::testing::Test {
 protected:
  ~VST2Adapter() override {
    GetGlobalOptions().surround.store(0);
    if (adapter != nullptr) Dispatch(adapter, vst2::kClose);
  }

  VSTTestPlugin* NewPlugin() { return new VSTTestPlugin(CreationInfoFor(module)); }
  // The first plug-in of a process reads the configuration, which sets the option again.
  void EnableSurround() {
    delete NewPlugin();
    GetGlobalOptions().surround.store(1);
  }
  RecordingVSTAdapter& Make(VSTTestPlugin* made = nullptr) {
    plugin = made != nullptr ? made : NewPlugin();
    adapter = MakeRecordingAdapter(plugin);
    return *adapter;
  }
  vst2::Effect& Record() { return *adapter->getAeffect(); }
  // The plug-in made, with its one row "Level", bound to the adapter.
  TextParameter& MakeWithLevel(VSTTestPlugin* made) {
    TextParameter& level = made->AddText("Level", "", "");
    Make(made);
    return level;
  }
  // The host's set of the row from its audio thread, between two blocks.
  void SetFromTheHostsAudioThread(std::int32_t row, float value) {
    std::thread([&] {
      { const YAudioThreadScope block; }
      Record().setParameter(&Record(), row, value);
    }).join();
  }
  // Closes the instance so that the next case makes its own.
  void CloseForTheNextCase() {
    Dispatch(adapter, vst2::kClose);
    adapter = nullptr;
    host.calls.clear();
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  VSTTestPlugin* plugin = nullptr;
  RecordingVSTAdapter* adapter = nullptr;
};

// A host text field followed by guard bytes that no write may reach.
struct GuardedField {
  explicit GuardedField(std::size_t size) : size(size) { std::memset(bytes, 0x7E, sizeof(bytes)); }
  char* Get() { return bytes; }
  std::string Text() const { return std::string(bytes, strnlen(bytes, size)); }
  bool GuardIntact() const {
    for (std::size_t i = size; i < sizeof(bytes); ++i)
      if (bytes[i] != 0x7E) return false;
    return true;
  }
  std::size_t size;
  char bytes[256];
};

TEST_F(VST2Adapter, TheEffectRecordAfterConstruction) {
  VSTTestPlugin* made = NewPlugin();
  made->Add("Gain");
  made->Add("Mix");
  made->latency = 64;
  Make(made);
  vst2::Effect& effect = Record();
  EXPECT_EQ(effect.magic, 0x56737450);
  EXPECT_EQ(effect.uniqueID, 0x4B764C79);
  EXPECT_EQ(effect.version, 1);
  EXPECT_EQ(effect.numPrograms, 1);
  EXPECT_EQ(effect.numParams, 2);
  EXPECT_EQ(effect.numInputs, 2);
  EXPECT_EQ(effect.numOutputs, 2);
  EXPECT_EQ(effect.flags, vst2::kCanReplacing | vst2::kProgramChunks) << "no editor is offered";
  EXPECT_EQ(effect.initialDelay, adapter->reportedLatency.load());
  EXPECT_EQ(effect.processDoubleReplacing, nullptr);
  EXPECT_EQ(YVSTEffect::FromEffect(&effect), adapter);
  EXPECT_FLOAT_EQ(adapter->getSampleRate(), 44100.0f);
  EXPECT_EQ(adapter->getBlockSize(), 1024);
  EXPECT_EQ(Printable(adapter->hostInformation.hostName), "TestHost");
  EXPECT_EQ(Printable(adapter->hostInformation.formatName), "VST");
  EXPECT_EQ(host.Count(vst2::kHostIOChanged), 1) << "the latency report asks the host to read the delay";
  EXPECT_EQ(Dispatch(adapter, vst2::kGetVstVersion), 2400);
  EXPECT_EQ(Dispatch(adapter, vst2::kGetPlugCategory), vst2::kCategoryUnknown);
  EXPECT_EQ(Dispatch(adapter, vst2::kGetVendorVersion), 65536);
  EXPECT_EQ(Dispatch(adapter, vst2::kCanBeAutomated, 1), 1);
  EXPECT_EQ(Dispatch(adapter, vst2::kGetTailSize), 0);
  EXPECT_EQ(module.references.load(), 1);
}

TEST_F(VST2Adapter, AnEditorAndAnInstrumentAreAnnounced) {
  VSTTestPlugin* made = NewPlugin();
  made->offersEditor = true;
  made->SetInputBusCount(0);
  made->SetMIDI(true, false);
  Make(made);
  EXPECT_EQ(Record().flags, vst2::kHasEditor | vst2::kCanReplacing | vst2::kProgramChunks | vst2::kIsSynth);
  EXPECT_EQ(Record().numInputs, 0) << "only hosts below version 100 are given two";
  EXPECT_EQ(Dispatch(adapter, vst2::kGetPlugCategory), vst2::kCategorySynth);
}

TEST_F(VST2Adapter, HostVersionsAndNamesDecideChannelsInputsAndOffline) {
  struct Row {
    std::intptr_t version;
    const char* product;
    std::int32_t inputBuses;
    std::int32_t limit;
    std::int32_t numInputs;
    std::int32_t channels;
    bool offlinePermitted;
  };
  const Row rows[] = {
      {2400, "TestHost", 1, 8, 8, 8, true},   {2300, "TestHost", 1, 8, 8, 8, true},
      {2299, "TestHost", 1, 8, 2, 2, true},   {2299, "TestHost", 0, 8, 0, 8, true},
      {0, "TestHost", 0, 2, 2, 2, true},      {1, "TestHost", 0, 2, 2, 2, true},
      {99, "TestHost", 0, 2, 2, 2, true},     {100, "TestHost", 0, 2, 0, 2, true},
      {99, "TestHost", 1, 1, 2, 2, true},     {99, "TestHost", 2, 2, 4, 2, true},
      {2400, "dREAM ii", 1, 2, 2, 2, false},  {2400, "Dream II Pro", 1, 2, 2, 2, true},
  };
  EnableSurround();
  for (const Row& row : rows) {
    host.version = row.version;
    host.product = row.product;
    VSTTestPlugin* made = NewPlugin();
    made->SetInputBusCount(row.inputBuses);
    made->GetFeatures().maximumChannelCount = row.limit;
    Make(made);
    const std::string label = std::to_string(row.version) + " " + row.product;
    EXPECT_EQ(Record().numInputs, row.numInputs) << label;
    EXPECT_EQ(plugin->GetFeatures().maximumChannelCount, row.channels) << label;
    EXPECT_EQ(adapter->IsOfflinePermitted(), row.offlinePermitted) << label;
    host.processLevel = vst2::kLevelOffline;
    adapter->setSampleRate(48000.0f);
    EXPECT_EQ(plugin->IsOffline(), row.offlinePermitted) << label;
    host.processLevel = vst2::kLevelRealtime;
    Dispatch(adapter, vst2::kClose);
    adapter = nullptr;
  }
  EXPECT_EQ(module.references.load(), 0);
}

TEST_F(VST2Adapter, WithoutSurroundEveryBusHasTwoChannels) {
  VSTTestPlugin* made = NewPlugin();
  made->GetFeatures().maximumChannelCount = 8;
  Make(made);
  EXPECT_EQ(plugin->GetFeatures().maximumChannelCount, 2);
  EXPECT_EQ(plugin->GetBusChannelCount(), 2);
  EXPECT_EQ(Record().numInputs, 2);
}

TEST_F(VST2Adapter, ChannelNamesFollowTheBusNames) {
  VSTTestPlugin* made = NewPlugin();
  made->SetInputBusCount(2);
  Make(made);
  auto names = [](const YStringList& list) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.GetCount(); ++i) out.push_back(Printable(list[i]));
    return out;
  };
  EXPECT_EQ(names(adapter->GetInputChannelNames()),
            (std::vector<std::string>{"In 1", "In 2", "Sidechain 1", "Sidechain 2"}));
  EXPECT_EQ(names(adapter->GetOutputChannelNames()), (std::vector<std::string>{"Out 1", "Out 2"}));
  EXPECT_EQ(Record().numInputs, 4);
  Dispatch(adapter, vst2::kClose);
  made = NewPlugin();
  made->outputBusName = YString("Out 2");
  Make(made);
  EXPECT_EQ(names(adapter->GetOutputChannelNames()), (std::vector<std::string>{"Out 2 ch 1", "Out 2 ch 2"}));
}

TEST_F(VST2Adapter, CanDoAnswers) {
  struct Row {
    const char* text;
    std::intptr_t plain;
    std::intptr_t midi;
  };
  const Row rows[] = {
      {"receiveVstEvents", -1, 1},   {"receiveVstEvent", -1, 1},     {"receiveVstMidiEvents", -1, 1},
      {"receiveVstMidiEvent", -1, 1}, {"sendVstEvents", -1, 1},       {"sendVstEvent", -1, 1},
      {"sendVstMidiEvents", -1, 1},  {"sendVstMidiEvent", -1, 1},    {"midiProgramNames", 1, 1},
      {"plugAsChannelInsert", 1, 1}, {"canMono", 1, 1},              {"plugAsSend", 1, 1},
      {"receiveVstTimeInfo", 1, 1},  {"bypass", -1, -1},             {"Bypass", 0, 0},
      {"offline", 0, 0},             {"", 0, 0},
  };
  Make();
  // The base's initialisation turns MIDI input on; this plug-in does without.
  plugin->SetMIDI(false, false);
  RecordingVSTAdapter& plain = *adapter;
  VSTTestPlugin* midi = NewPlugin();
  midi->SetMIDI(true, true);
  RecordingVSTAdapter* both = MakeRecordingAdapter(midi);
  for (const Row& row : rows) {
    char text[64];
    std::strcpy(text, row.text);
    EXPECT_EQ(Dispatch(&plain, vst2::kCanDo, 0, 0, text), row.plain) << row.text;
    EXPECT_EQ(Dispatch(both, vst2::kCanDo, 0, 0, text), row.midi) << row.text;
  }
  EXPECT_EQ(Dispatch(both, vst2::kCanDo, 0, 0, nullptr), 0);
  Dispatch(both, vst2::kClose);
}

TEST_F(VST2Adapter, PinsFollowTheChannelLimit) {
  struct Row {
    std::int32_t limit;
    std::int32_t flags;
    std::int32_t arrangement;
  };
  const Row rows[] = {{1, 1, 0}, {2, 3, 1}, {8, 5, 25}, {6, 5, -2}};
  EnableSurround();
  for (const Row& row : rows) {
    VSTTestPlugin* made = NewPlugin();
    made->GetFeatures().maximumChannelCount = row.limit;
    made->SetInputBusCount(2);
    Make(made);
    for (std::int32_t index = 0; index <= 2 * row.limit; ++index) {
      vst2::PinProperties pin;
      std::memset(&pin, 0x7E, sizeof(pin));
      const std::intptr_t filled = Dispatch(adapter, vst2::kGetInputProperties, index, 0, &pin);
      if (index == 2 * row.limit) {
        EXPECT_EQ(filled, 0) << row.limit;
        continue;
      }
      ASSERT_EQ(filled, 1) << row.limit << " " << index;
      EXPECT_EQ(pin.flags, row.flags) << row.limit;
      EXPECT_EQ(pin.arrangementType, row.arrangement) << row.limit;
      const std::string expected = (index < row.limit ? "In " : "Sidechain ") + std::to_string(index % row.limit + 1);
      EXPECT_EQ(std::string(pin.label), expected);
      EXPECT_EQ(pin.shortLabel[0], 0x7E) << "the short label is not written";
    }
    vst2::PinProperties pin{};
    EXPECT_EQ(Dispatch(adapter, vst2::kGetOutputProperties, row.limit, 0, &pin), 0) << "one output bus";
    EXPECT_EQ(Dispatch(adapter, vst2::kGetOutputProperties, -1, 0, &pin), 0);
    EXPECT_EQ(Dispatch(adapter, vst2::kGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Out 1");
    Dispatch(adapter, vst2::kClose);
    adapter = nullptr;
  }
}

TEST_F(VST2Adapter, SpeakerArrangementsWithinTheBuses) {
  Make();
  vst2::SpeakerArrangement input{};
  vst2::SpeakerArrangement output{};
  input.numChannels = 3;
  output.numChannels = 2;
  EXPECT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&input), &output), 0);
  EXPECT_EQ(adapter->GetHostInputCount(), 2);
  EXPECT_TRUE(adapter->LayoutMatches());
  input.numChannels = 1;
  EXPECT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&input), &output), 1);
  EXPECT_EQ(adapter->GetHostInputCount(), 1);
  EXPECT_EQ(adapter->GetHostOutputCount(), 2);
  EXPECT_FALSE(adapter->LayoutMatches());
  EXPECT_EQ(adapter->hostInputChannels.load(), 1);
  EXPECT_EQ(adapter->hostOutputChannels.load(), 2);
  // A missing side keeps what the host had; a negative count is refused.
  EXPECT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, 0, &output), 1);
  EXPECT_EQ(adapter->GetHostInputCount(), 1);
  output.numChannels = -1;
  EXPECT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&input), &output), 0);
  output.numChannels = 1;
  input.numChannels = 2;
  EXPECT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&input), &output), 1);
  EXPECT_EQ(adapter->hostOutputChannels.load(), 1) << "a mono output";
}

TEST_F(VST2Adapter, TextsStayInsideTheirFields) {
  VSTTestPlugin* made = NewPlugin();
  made->Add("Gain");
  made->AddText("A parameter whose name is rather long", "A value text that goes on and on", "Units beyond reason");
  made->SetPluginName(YString("An effect name much longer than thirty-two"), YString());
  made->programName = YString("Bank~A program name of thirty chars");
  Make(made);
  struct Row {
    std::int32_t opcode;
    std::int32_t index;
    std::size_t field;
    const char* expected;
  };
  const Row rows[] = {
      {vst2::kGetParamName, 0, 25, "Gain"},
      {vst2::kGetParamName, 1, 25, "AParaWhosNameIsRathLong"},
      {vst2::kGetParamDisplay, 1, 25, "A value text that goes o"},
      {vst2::kGetParamLabel, 1, 25, "Units beyond reason"},
      {vst2::kGetParamName, 2, 25, ""},
      {vst2::kGetParamDisplay, -1, 25, ""},
      {vst2::kGetEffectName, 0, 32, "An effect name much longer than"},
      {vst2::kGetProductString, 0, 64, "An effect name much longer than thirty-two"},
      {vst2::kGetVendorString, 0, 64, "Tessvane"},
      {vst2::kGetProgramName, 0, 24, "A program name of thirt"},
  };
  for (const Row& row : rows) {
    GuardedField field(row.field);
    Dispatch(adapter, row.opcode, row.index, 0, field.Get());
    EXPECT_EQ(field.Text(), row.expected) << row.opcode << " " << row.index;
    EXPECT_TRUE(field.GuardIntact()) << row.opcode << " " << row.index;
  }
  plugin->programName = YString("Plain");
  GuardedField program(24);
  Dispatch(adapter, vst2::kGetProgramName, 0, 0, program.Get());
  EXPECT_EQ(program.Text(), "Plain");
}

TEST_F(VST2Adapter, ABusyTableGivesAnAudioThreadEmptyTextsAndTheValueBefore) {
  VSTTestPlugin* made = NewPlugin();
  made->AddText("Level", "3 dB", "dB");
  Make(made);
  EXPECT_FLOAT_EQ(Record().getParameter(&Record(), 0), 0.25f);
  EXPECT_EQ(Record().getParameter(&Record(), 1), 0.0f);
  EXPECT_EQ(Record().getParameter(&Record(), -1), 0.0f);
  auto busy = std::make_unique<LockHolder>(plugin->GetParameterTableLock());
  // A host's audio thread, between two blocks, is refused the table at once: it reads the value
  // kept from before, never a 0 no row holds.
  std::thread([&] {
    { const YAudioThreadScope block; }
    EXPECT_FLOAT_EQ(Record().getParameter(&Record(), 0), 0.25f);
    for (std::int32_t opcode : {vst2::kGetParamName, vst2::kGetParamDisplay, vst2::kGetParamLabel}) {
      GuardedField field(25);
      Dispatch(adapter, opcode, 0, 0, field.Get());
      EXPECT_EQ(field.Text(), "") << opcode;
    }
  }).join();
  // Any other thread reads the true value once the table is free.
  float read = 0.0f;
  std::thread reader([&] { read = Record().getParameter(&Record(), 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  busy.reset();
  reader.join();
  EXPECT_FLOAT_EQ(read, 0.25f);
}

TEST_F(VST2Adapter, HostValuesAreClampedAndOwnEchoesIgnored) {
  TextParameter& level = MakeWithLevel(NewPlugin());
  vst2::Effect& effect = Record();
  effect.setParameter(&effect, 0, 1.7f);
  effect.setParameter(&effect, 0, -0.2f);
  effect.setParameter(&effect, 0, 0.5f);
  effect.setParameter(&effect, 0, std::nanf(""));
  effect.setParameter(&effect, 1, 0.5f);
  EXPECT_EQ(level.set, (std::vector<double>{1.0, 0.0, 0.5}));
  adapter->SendParameterValue(0, 0.75);
  EXPECT_EQ(level.set.size(), 3u) << "the echo of our own value";
  // While the timer's thread is sending, the host's own change on its thread is no echo.
  std::thread([&] { plugin->RaiseHostSendDepth(); }).join();
  effect.setParameter(&effect, 0, 0.25f);
  plugin->LowerHostSendDepth();
  EXPECT_EQ(level.set, (std::vector<double>{1.0, 0.0, 0.5, 0.25}));
  const auto automated = host.CallsOf(vst2::kHostAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 0);
  EXPECT_FLOAT_EQ(automated[0].opt, 0.75f);
  EXPECT_EQ(plugin->GetHostSendDepth(), 0);
  adapter->BeginParameterEdit(0);
  adapter->EndParameterEdit(0);
  EXPECT_EQ(host.Count(vst2::kHostBeginEdit), 1);
  EXPECT_EQ(host.Count(vst2::kHostEndEdit), 1);
}

// A host's set that waits for a block (a load held the table) is newer than the value the load
// gave the row: the plug-in never tells the host that older value, which the host would then know
// and whose next set of it the plug-in would drop as an echo, keeping the host's older set.
TEST_F(VST2Adapter, ALoadedValueIsNotSentOverTheHostsWaitingSet) {
  TextParameter& level = MakeWithLevel(NewPlugin());
  vst2::Effect& effect = Record();
  {
    const LockHolder load(plugin->GetParameterTableLock());
    SetFromTheHostsAudioThread(0, 0.6f);
    level.SetNormalized(0.9);  // the loaded state's value
  }
  ASSERT_TRUE(plugin->GetHostValueCopy().IsWaiting(0));
  YAudioPluginInterface::SendMovedRows(*plugin);
  EXPECT_EQ(host.Count(vst2::kHostAutomate), 0) << "the host's own newer set waits";
  plugin->TakeRowChangesAtOnce();  // the block after the load
  EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.6f);
  effect.setParameter(&effect, 0, 0.9f);
  EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.9f) << "the host's set of the loaded value is no echo";
  EXPECT_EQ(host.Count(vst2::kHostAutomate), 0);
}

// The host sets a row on its audio thread while the refresh sends the row's value (a loaded
// state's) to it: right after the refresh read the value, or while the host's set is being taken,
// before the row holds it. Either way the host's set stays what the host knows, so the host's next
// set of the older value is no echo but moves the row; the host hears the older value only when
// the refresh read it and told it before the host's set was taken.
TEST_F(VST2Adapter, AHostSetBesideTheRefreshStaysWhatTheHostKnows) {
  const struct {
    const char* name;
    bool afterTheRead;
    std::int32_t told;
  } cases[] = {{"after the refresh read the row", true, 0}, {"before the row takes the host's set", false, 1}};
  for (const auto& each : cases) {
    TextParameter& level = MakeWithLevel(NewPlugin());
    vst2::Effect& effect = Record();
    level.SetNormalized(0.9);
    const auto hostSet = [&] { SetFromTheHostsAudioThread(0, 0.6f); };
    const auto refresh = [&] { std::thread([&] { YAudioPluginInterface::SendMovedRows(*plugin); }).join(); };
    if (each.afterTheRead) {
      level.afterRead = hostSet;
      YAudioPluginInterface::SendMovedRows(*plugin);
    } else {
      level.beforeSet = refresh;
      hostSet();
    }
    EXPECT_EQ(host.Count(vst2::kHostAutomate), each.told) << each.name;
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.6f) << each.name;
    effect.setParameter(&effect, 0, 0.9f);
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.9f) << each.name << ": the host's set of the older value is no echo";
    YAudioPluginInterface::SendMovedRows(*plugin);
    EXPECT_EQ(host.Count(vst2::kHostAutomate), each.told) << each.name << ": the row holds what the host set";
    CloseForTheNextCase();
  }
}

// The host sets a row on its audio thread right after a row handler read the value it passes on
// (the editor's edit, or the notifying setter's, as a MIDI controller's learn makes): the host is
// not sent that value over its newer set, which stays what it knows, so its next set of the value
// moves the row.
// The plug-in base's own handlers, not the table plug-in's recording ones.
struct EchoingPlugin : VSTTestPlugin {
  using VSTTestPlugin::VSTTestPlugin;
  void EchoToHost(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) override {
    YAudioPluginBase::EchoToHost(row, value, hostSets);
  }
  void SetParameterFromMIDI(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) override {
    YAudioPlugin::SetParameterFromMIDI(row, value, hostSets);
  }
};

TEST_F(VST2Adapter, AHostSetAfterAHandlerReadTheRowIsNotSentOver) {
  const struct {
    const char* name;
    void (YParameterBase::*fire)(YParameterRecord&);
  } cases[] = {{"the edit handler", &YParameterBase::FireUserEdit}, {"the notify handler", &YParameterBase::FireSend}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    TextParameter& level = MakeWithLevel(new EchoingPlugin(CreationInfoFor(module)));
    vst2::Effect& effect = Record();
    level.SetNormalized(0.9);  // the user's edit, or the controller's
    level.afterRead = [&] { SetFromTheHostsAudioThread(0, 0.6f); };
    YParameterRecord record;
    record.parameter = &level;
    (level.*each.fire)(record);
    EXPECT_EQ(host.Count(vst2::kHostAutomate), 0) << "the host's own newer set stands";
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.6f);
    effect.setParameter(&effect, 0, 0.9f);
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.9f) << "the host's set of the handler's value is no echo";
    CloseForTheNextCase();
  }
}

// The host sets a row on its audio thread while an undo step puts the row back: right after the
// step set the row, or after it read the row back to tell the host. The host keeps its own set as
// known either way, so its next set of the step's value is no echo but moves the row.
TEST_F(VST2Adapter, AHostSetBesideAnUndoStepStaysWhatTheHostKnows) {
  const struct {
    const char* name;
    std::function<void()> TextParameter::*hook;
  } cases[] = {{"after the step set the row", &TextParameter::afterSet},
               {"after the step read the row back", nullptr}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    TextParameter& level = MakeWithLevel(NewPlugin());
    vst2::Effect& effect = Record();
    level.SetNormalized(0.9);
    const auto hostSet = [&] { SetFromTheHostsAudioThread(0, 0.6f); };
    if (each.hook != nullptr) {
      level.*each.hook = hostSet;
    } else {
      // Armed once the step has set the row: the next read is the step's own.
      level.afterSet = [&] { level.afterRead = hostSet; };
    }
    YUndoStep step(YUndoStep::Values);
    step.Append(0, 0.3);
    plugin->ApplyUndoStep(step);
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.6f);
    effect.setParameter(&effect, 0, 0.3f);
    EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.3f) << "the host's set of the step's value is no echo";
    CloseForTheNextCase();
  }
}

// A row the audio thread moved (a MIDI controller's value) waits for the timer to reach the host;
// the host's set of the row meanwhile is newer: the timer does not send the older value over it,
// and the host's next set of that value moves the row.
TEST_F(VST2Adapter, AnAudioThreadsEchoIsNotSentOverALaterHostSet) {
  TextParameter& level = MakeWithLevel(new EchoingPlugin(CreationInfoFor(module)));
  vst2::Effect& effect = Record();
  std::thread([&] {
    const YAudioThreadScope block;
    level.SetNormalized(0.9);
    plugin->EchoToHost(0, 0.9, std::nullopt);
    effect.setParameter(&effect, 0, 0.6f);
  }).join();
  plugin->DrainParameterChanges();
  EXPECT_EQ(host.Count(vst2::kHostAutomate), 0) << "the host's own newer set stands";
  EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.6f);
  effect.setParameter(&effect, 0, 0.9f);
  EXPECT_DOUBLE_EQ(level.GetNormalized(), 0.9f) << "the host's set of the echoed value is no echo";
}

TEST_F(VST2Adapter, MIDIKeyNamesAreShortenedToTheField) {
  VSTTestPlugin* made = NewPlugin();
  Make(made);
  vst2::MidiKeyName name;
  std::memset(&name, 0x7E, sizeof(name));
  name.thisKeyNumber = 60;
  EXPECT_EQ(Dispatch(adapter, vst2::kGetMidiKeyName, 0, 0, &name), 0);
  plugin->keyName = YString("Middle C of the grand piano with its long sustained resonant body tone");
  EXPECT_EQ(Dispatch(adapter, vst2::kGetMidiKeyName, 0, 0, &name), 1);
  EXPECT_EQ(std::string(name.keyName), Printable(AbbreviateName(plugin->keyName, 63)));
  plugin->keyName = YString("Fragmentationsgeschwindigkeitsbegrenzungsverordnungsausnahmeregelungen");
  EXPECT_EQ(Dispatch(adapter, vst2::kGetMidiKeyName, 0, 0, &name), 1);
  EXPECT_EQ(std::strlen(name.keyName), 63u);
  EXPECT_EQ(name.reserved, 0x7E7E7E7E);
}

TEST_F(VST2Adapter, SampleRatesAndResume) {
  VSTTestPlugin* made = NewPlugin();
  made->SetMIDI(true, false);
  Make(made);
  adapter->setSampleRate(48000.0f);
  EXPECT_DOUBLE_EQ(plugin->GetHostSampleRate(), 48000.0);
  adapter->setSampleRate(std::nanf(""));
  adapter->setSampleRate(50.0f);
  EXPECT_DOUBLE_EQ(plugin->GetHostSampleRate(), 48000.0);
  EXPECT_FLOAT_EQ(adapter->getSampleRate(), 50.0f) << "stored in the effect, not passed on";
  host.processLevel = vst2::kLevelOffline;
  Dispatch(adapter, vst2::kMainsChanged, 0, 1);
  EXPECT_TRUE(plugin->IsOffline());
  EXPECT_EQ(host.Count(vst2::kHostWantMidi), 1);
  Dispatch(adapter, vst2::kSetBlockSize, 0, 100000);
  EXPECT_EQ(plugin->GetMaximumBlockLength(), 8192);
  Dispatch(adapter, vst2::kSetBlockSize, 0, -5);
  EXPECT_EQ(plugin->GetMaximumBlockLength(), 1);
}

TEST_F(VST2Adapter, AHostCallSetsUpOnlyWhenWhatASetUpReadsChangedOrABlockRanSince) {
  Make();
  // A silent first block would put the plug-in to sleep before it ran.
  float channels[4][16] = {};
  for (float& sample : channels[0]) sample = 0.25f;
  float* inputs[2] = {channels[0], channels[1]};
  float* outputs[2] = {channels[2], channels[3]};
  struct Step {
    const char* call;
    std::function<void()> run;
    std::int32_t setups;
  };
  const Step steps[] = {
      {"rate 48 kHz", [&] { adapter->setSampleRate(48000.0f); }, 1},
      {"block size 512", [&] { Dispatch(adapter, vst2::kSetBlockSize, 0, 512); }, 2},
      {"resume", [&] { Dispatch(adapter, vst2::kMainsChanged, 0, 1); }, 2},
      {"the same rate", [&] { adapter->setSampleRate(48000.0f); }, 2},
      {"a block", [&] { Record().processReplacing(&Record(), inputs, outputs, 16); }, 2},
      {"suspend", [&] { Dispatch(adapter, vst2::kMainsChanged, 0, 0); }, 2},
      {"resume after a block", [&] { Dispatch(adapter, vst2::kMainsChanged, 0, 1); }, 3},
      {"resume again", [&] { Dispatch(adapter, vst2::kMainsChanged, 0, 1); }, 3},
      {"rate 44.1 kHz", [&] { adapter->setSampleRate(44100.0f); }, 4},
      {"offline", [&] {
         host.processLevel = vst2::kLevelOffline;
         Dispatch(adapter, vst2::kMainsChanged, 0, 1);
       }, 5},
      {"block size 256", [&] { Dispatch(adapter, vst2::kSetBlockSize, 0, 256); }, 6},
      {"resume, nothing changed", [&] { Dispatch(adapter, vst2::kMainsChanged, 0, 1); }, 6},
      {"resume, bypassed since", [&] {
         plugin->SetBypass(true);
         Dispatch(adapter, vst2::kMainsChanged, 0, 1);
       }, 7},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(plugin->setups, step.setups) << "after " << step.call;
  }
}

TEST_F(VST2Adapter, AutomationStateAndHostNotifications) {
  Make();
  EXPECT_EQ(adapter->getAutomationState(), 0);
  adapter->UpdateParameterNames();
  adapter->NotifyPresetChanged();
  EXPECT_EQ(host.Count(vst2::kHostUpdateDisplay), 2);
  adapter->ReportLatency(128);
  EXPECT_EQ(Record().initialDelay, 128);
  Dispatch(adapter, vst2::kClose);
  VSTTestPlugin* made = NewPlugin();
  made->Add("Gain");
  Make(made);
  EXPECT_EQ(adapter->getAutomationState(), 4);
}

TEST_F(VST2Adapter, CloseDeletesThePluginAndReleasesTheModule) {
  RecordingPlugin::Journal journal;
  struct JournalPlugin : VSTTestPlugin {
    JournalPlugin(const YPluginCreationInfo& info, RecordingPlugin::Journal* journal) : VSTTestPlugin(info) {
      this->journal = journal;
    }
    ~JournalPlugin() override { journal->destroyed = true; }
    RecordingPlugin::Journal* journal;
  };
  Make(new JournalPlugin(CreationInfoFor(module), &journal));
  EXPECT_EQ(module.references.load(), 1);
  Dispatch(adapter, vst2::kClose);
  adapter = nullptr;
  EXPECT_TRUE(journal.destroyed);
  EXPECT_EQ(module.references.load(), 0);
}

TEST_F(VST2Adapter, AFailedInitializationIsShownAndTheAdapterStillAnswers) {
  VSTTestPlugin* made = NewPlugin();
  made->throwInInitialize = true;
  Make(made);
  EXPECT_EQ(dialogs.Get(), (std::vector<std::string>{"RecordingPlugin could not start."}));
  EXPECT_EQ(Record().uniqueID, 0x4B764C79);
}

TEST_F(VST2Adapter, ChunksRefuseEmptyAndCorruptData) {
  Make();
  EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, 0, nullptr), 0);
  char bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, 0, bytes), 0);
  EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, -4, bytes), 0);
  EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, 4, bytes), 0);
  EXPECT_EQ(Dispatch(adapter, vst2::kGetChunk, 0, 0, nullptr), 0);
}

TEST_F(VST2Adapter, TheStateChunkRoundTrips) {
  VSTTestPlugin* made = NewPlugin();
  made->AddText("Level", "", "");
  Make(made);
  void* data = nullptr;
  const std::intptr_t size = Dispatch(adapter, vst2::kGetChunk, 0, 0, &data);
  ASSERT_GT(size, 2);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(static_cast<const std::uint8_t*>(data)[0], 0x78) << "a zlib stream";
  const std::string chunk(static_cast<const char*>(data), static_cast<std::size_t>(size));
  EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, size, const_cast<char*>(chunk.data())), 1);
  EXPECT_TRUE(dialogs.Get().empty());
}

}  // namespace
