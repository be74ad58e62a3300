#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ProductVST3Instance.h"
#include "VST3TestHostApplication.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YVST3Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Controller.h"
#include "platform/vst3/VST3Processor.h"
#include "gui/binding/YParameterValue.h"
#include "gui/editors/plugin/YEditorPresetActions.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/tree/YXMLItem.h"
#include "support/AllocationCounter.h"
#include "support/LockOrderChecker.h"
#include "support/PluginFixtures.h"

namespace product_realtime_threads_test {

// The product as a host runs it: blocks through the adapter's own process entry on an audio
// thread, with automation points in every block, while the host sets parameters from its control
// thread and the update step runs. The audio thread allocates nothing and waits for no lock.
namespace {

constexpr std::int32_t kBlock = 256;
constexpr std::int32_t kRows = 8;
constexpr int kBlocks = 600;
// The automated blocks beside the host's and the editor's threads.
constexpr int kProbeBlocks = 1000;

// A normalised value that sweeps with the block and the row.
double Sweep(int block, std::int32_t row) { return 0.5 + 0.45 * std::sin(0.05 * block + 0.7 * row); }

// The points of one block: two per automated row, in fixed room so the host side allocates
// nothing either.
class BlockChanges final : public vst3::IParameterChanges {
 public:
  class Queue final : public vst3::IParamValueQueue {
   public:
    vst3::tresult queryInterface(const char*, void** object) override {
      *object = nullptr;
      return vst3::kNoInterface;
    }
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }
    vst3::ParamID getParameterId() override { return id; }
    std::int32_t getPointCount() override { return 2; }
    vst3::tresult getPoint(std::int32_t index, std::int32_t* offset, double* value) override {
      if (index < 0 || index > 1) return vst3::kResultFalse;
      *offset = index == 0 ? 0 : kBlock / 2;
      *value = values[index];
      return vst3::kResultOk;
    }
    vst3::tresult addPoint(std::int32_t, double, std::int32_t*) override { return vst3::kResultFalse; }

    vst3::ParamID id = 0;
    double values[2] = {};
  };

  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  std::int32_t getParameterCount() override { return kRows; }
  vst3::IParamValueQueue* getParameterData(std::int32_t index) override {
    return index >= 0 && index < kRows ? &queues[static_cast<std::size_t>(index)] : nullptr;
  }
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, std::int32_t*) override { return nullptr; }

  void Fill(int block) {
    for (std::int32_t row = 0; row < kRows; ++row) {
      Queue& queue = queues[static_cast<std::size_t>(row)];
      queue.id = static_cast<vst3::ParamID>(row);
      queue.values[0] = Sweep(block, row);
      queue.values[1] = Sweep(block + 1, row);
    }
  }

 private:
  std::array<Queue, kRows> queues;
};

// A stereo block of a tone, in and out.
struct Signal {
  Signal() {
    for (std::int32_t c = 0; c < 2; ++c) {
      in[c].resize(kBlock);
      out[c].assign(kBlock, 0.0f);
      inputs[c] = in[c].data();
      outputs[c] = out[c].data();
    }
  }
  void Next(int block) {
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t i = 0; i < kBlock; ++i)
        in[c][i] = 0.25f * std::sin(0.013f * static_cast<float>(block * kBlock + i) * static_cast<float>(c + 1));
  }
  bool Finite() const {
    for (const std::vector<float>& channel : out)
      for (float x : channel)
        if (!std::isfinite(x)) return false;
    return true;
  }
  std::vector<float> in[2];
  std::vector<float> out[2];
  float* inputs[2] = {};
  float* outputs[2] = {};
};

// A real-time block of kBlock samples from one input bus to one output bus.
vst3::ProcessData StereoBlock(vst3::AudioBusBuffers& inputBus, vst3::AudioBusBuffers& outputBus) {
  vst3::ProcessData data{};
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = kBlock;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus;
  data.outputs = &outputBus;
  return data;
}

// What the audio thread saw.
struct AudioRecord {
  int allocations = 0;
  int blocks = 0;
  // Blocks whose output is their input, sample for sample: played dry.
  int dry = 0;
  bool finite = true;
  int queries = 0;
  int sets = 0;
  int edits = 0;
};

// The continuous host rows from first on that the editor edits, as many as count.
std::vector<std::int32_t> EditedRows(YAudioPlugin& plugin, std::int32_t first, std::size_t count) {
  std::vector<std::int32_t> rows;
  for (std::int32_t row = first; row < plugin.GetHostParameterCount() && rows.size() < count; ++row) {
    const YParameterBase* parameter = plugin.GetHostRowParameter(row);
    if (parameter != nullptr && parameter->GetStepCount() == 0 && parameter->HasFlags(YParameterBase::HostRegistered))
      rows.push_back(row);
  }
  return rows;
}

// An edit as a control of the editor makes it (YParameterBinding): the gesture begins, the
// control sets the value, the binding applies and tells the host, the gesture ends.
void EditAsTheEditorDoes(YParameterBase& parameter, double value) {
  YParameterGestureRecord gesture;
  gesture.parameter = &parameter;
  gesture.begin = true;
  parameter.FireGesture(gesture);
  YParameterValue(parameter).SetNormalized(value);
  parameter.SetValueAndNotify(true, false, true);
  gesture.begin = false;
  parameter.FireGesture(gesture);
}

// The audio thread's blocks while more(i) (block(i, signal) plays one), counted.
template <class More, class Block>
void PlayProbeBlocks(AudioRecord& record, More more, Block block) {
  LockOrderChecker::MarkAudioThread();
  Signal signal;
  for (int i = 0; more(i); ++i) {
    signal.Next(i);
    {
      AllocationCounter counter;
      block(i, signal);
      record.allocations += counter.GetCount();
    }
    record.finite = record.finite && signal.Finite();
    if (signal.in[0] == signal.out[0] && signal.in[1] == signal.out[1]) ++record.dry;
    ++record.blocks;
  }
}

// Runs kProbeBlocks blocks on an audio thread beside three of the host's threads: its GUI thread,
// where the editor edits rows and the update step runs; a control thread setting values; and one
// asking for the latency and the tail in a loop. The checker counts the audio thread's waits.
template <class Block, class ControlSet, class Query>
AudioRecord RunTogether(YAudioPlugin& plugin, LockOrderChecker& checker, Block block, ControlSet set, Query query) {
  checker.RankPlugin(plugin, "product");
  const std::vector<std::int32_t> edited = EditedRows(plugin, kRows + 4, 4);
  EXPECT_FALSE(edited.empty());
  std::atomic<bool> done{false};
  AudioRecord record;
  std::thread audio([&] {
    PlayProbeBlocks(record, [](int i) { return i < kProbeBlocks; }, block);
    done.store(true);
  });
  std::thread gui([&] {
    for (int i = 0; !done.load(); ++i) {
      if (!edited.empty()) {
        EditAsTheEditorDoes(*plugin.GetHostRowParameter(edited[static_cast<std::size_t>(i) % edited.size()]), Sweep(i, 2));
        ++record.edits;
      }
      if (i % 4 == 0) plugin.ProcessUpdate();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  std::thread host([&] {
    for (int i = 0; !done.load(); ++i) {
      set(i);
      ++record.sets;
      // A host's thread sets as a user's gesture or its automation does, many times a block but
      // not as a flood: a flood only waits for blocks to drain the inbox (its own test).
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  std::thread querying([&] {
    while (!done.load()) {
      query();
      ++record.queries;
    }
  });
  audio.join();
  gui.join();
  host.join();
  querying.join();
  return record;
}

void ExpectRealTime(const AudioRecord& record, const LockOrderChecker& checker, const char* format) {
  std::printf("%s: %d blocks, %d dry, %d allocations, %d waits (%d editor edits, %d host sets, %d latency and tail "
              "queries beside)\n",
              format, record.blocks, record.dry, record.allocations, checker.GetAudioThreadWaits(), record.edits,
              record.sets, record.queries);
  EXPECT_EQ(record.blocks, kProbeBlocks) << format;
  EXPECT_TRUE(record.finite) << format;
  EXPECT_GT(record.edits, 0) << format;
  EXPECT_GT(record.sets, 0) << format;
  EXPECT_GT(record.queries, 0) << format;
  EXPECT_EQ(record.dry, 0) << format << ": blocks played dry";
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(record.allocations, 0) << format;
  }
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0) << format;
  EXPECT_TRUE(checker.GetViolations().empty()) << format;
}

TEST(ProductRealTimeThreads, AVST3HostsAutomatedBlocksBesideEditsSetsAndQueriesNeitherAllocateNorWaitNorPlayDry) {
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  vst3::FUnknown* unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
  ASSERT_NE(unknown, nullptr);
  auto* component = Query<vst3::IComponent>(*unknown, vst3::kIComponentID);
  auto* processor = Query<vst3::IAudioProcessor>(*unknown, vst3::kIAudioProcessorID);
  auto* controller = Query<vst3::IEditController>(*unknown, vst3::kIEditControllerID);
  ASSERT_EQ(component->initialize(&host), vst3::kResultOk);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, 48000.0};
  ASSERT_EQ(processor->setupProcessing(&setup), vst3::kResultOk);
  ASSERT_EQ(component->setActive(1), vst3::kResultOk);
  ASSERT_EQ(processor->setProcessing(1), vst3::kResultOk);
  YAudioPlugin& plugin = *static_cast<YAudioPluginVST3Adapter*>(component)->GetPlugin();

  BlockChanges changes;
  vst3::AudioBusBuffers inputBus{};
  vst3::AudioBusBuffers outputBus{};
  vst3::ProcessData data = StereoBlock(inputBus, outputBus);
  data.inputParameterChanges = &changes;
  // A first block outside the measure: what a block makes once is made.
  {
    Signal signal;
    inputBus = {2, 0, {signal.inputs}};
    outputBus = {2, 0, {signal.outputs}};
    changes.Fill(0);
    processor->process(&data);
  }

  LockOrderChecker checker;
  const AudioRecord record = RunTogether(
      plugin, checker,
      [&](int block, Signal& signal) {
        inputBus = {2, 0, {signal.inputs}};
        outputBus = {2, 0, {signal.outputs}};
        changes.Fill(block);
        processor->process(&data);
      },
      [&](int i) {
        // The host's control thread: the controller's values, as a host sets them beside the blocks.
        const vst3::ParamID id = static_cast<vst3::ParamID>(kRows + i % 4);
        controller->setParamNormalized(id, Sweep(i, 0));
      },
      [&] {
        processor->getLatencySamples();
        processor->getTailSamples();
      });
  ExpectRealTime(record, checker, "VST 3");

  processor->setProcessing(0);
  component->setActive(0);
  component->terminate();
  controller->release();
  processor->release();
  component->release();
  unknown->release();
}

std::intptr_t VST2Host(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  if (opcode == vst2::kHostVersion) return 2400;
  if (opcode == vst2::kHostGetCurrentProcessLevel) return vst2::kLevelRealtime;
  return 0;
}

// A product instance made through the VST 2.4 entry for the host, set up and started as hosts do.
YAudioPluginVSTAdapter* StartedVST2(vst2::HostCallback host) {
  YAudioPluginVSTAdapter* adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, host);
  if (adapter == nullptr) return nullptr;
  vst2::Effect* effect = adapter->getAeffect();
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst2::kSetBlockSize, 0, kBlock, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kStartProcess, 0, 0, nullptr, 0.0f);
  return adapter;
}

void StopVST2(vst2::Effect* effect) {
  effect->dispatcher(effect, vst2::kStopProcess, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
}

TEST(ProductRealTimeThreads, AVST2HostsAutomatedBlocksBesideEditsSetsAndQueriesNeitherAllocateNorWaitNorPlayDry) {
  const ManualTimers timers;
  const DialogSink dialogs;
  YAudioPluginVSTAdapter* adapter = StartedVST2(&VST2Host);
  ASSERT_NE(adapter, nullptr);
  vst2::Effect* effect = adapter->getAeffect();
  YAudioPlugin& plugin = *adapter->GetPlugin();
  ASSERT_GT(effect->numParams, kRows + 4);
  {
    Signal signal;
    effect->processReplacing(effect, signal.inputs, signal.outputs, kBlock);
  }

  LockOrderChecker checker;
  const AudioRecord record = RunTogether(
      plugin, checker,
      [&](int block, Signal& signal) {
        effect->processReplacing(effect, signal.inputs, signal.outputs, kBlock);
        // VST 2.4 automation arrives on the audio thread between blocks.
        for (std::int32_t row = 0; row < kRows; ++row)
          effect->setParameter(effect, row, static_cast<float>(Sweep(block, row)));
      },
      [&](int i) { effect->setParameter(effect, kRows + i % 4, static_cast<float>(Sweep(i, 1))); },
      [&] {
        effect->dispatcher(effect, vst2::kGetTailSize, 0, 0, nullptr, 0.0f);
        static_cast<void>(effect->initialDelay);
      });
  ExpectRealTime(record, checker, "VST 2.4");

  StopVST2(effect);
}

// The first row past the product's own, which drive the modules' rows.
constexpr std::int32_t kModuleRows = 40;

// A VST 2.4 host that keeps the last value the plug-in told it for each row.
struct HeardValues {
  static constexpr std::int32_t kRoom = 4096;
  std::array<std::atomic<float>, kRoom> values{};
  std::array<std::atomic<bool>, kRoom> heard{};
};

HeardValues& Heard() {
  static HeardValues* const values = new HeardValues;
  return *values;
}

std::intptr_t ListeningVST2Host(vst2::Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                void* ptr, float opt) {
  if (opcode == vst2::kHostAutomate && index >= 0 && index < HeardValues::kRoom) {
    Heard().values[static_cast<std::size_t>(index)].store(opt);
    Heard().heard[static_cast<std::size_t>(index)].store(true);
    return 0;
  }
  return VST2Host(effect, opcode, index, value, ptr, opt);
}

// The editor's changes of the whole settings beside real-time blocks: on the GUI thread, A/B
// switches (a whole settings tree applied) and undos of them, with the update step, while the
// audio thread plays blocks until they are done. A holds the settings as they start, B the edited rows
// moved: rows of a module's own, past the product's rows, whose moves drive no other row.
template <class Block>
AudioRecord RunBesideWholeSettingsChanges(YAudioPlugin& plugin, LockOrderChecker& checker, Block block, int& undos) {
  AudioRecord record;
  Signal first;
  block(first);
  YXMLItem a{YString("settings")};
  YEditorPresetActions::StoreSettingsTree(plugin, a);
  const std::vector<std::int32_t> edited = EditedRows(plugin, kModuleRows, 4);
  EXPECT_FALSE(edited.empty());
  for (std::size_t i = 0; i < edited.size(); ++i) EditAsTheEditorDoes(*plugin.GetHostRowParameter(edited[i]), 0.2 + 0.15 * i);
  for (int b = 0; b < 4; ++b) block(first);
  YXMLItem b{YString("settings")};
  YEditorPresetActions::StoreSettingsTree(plugin, b);
  checker.RankPlugin(plugin, "product");
  std::atomic<bool> done{false};
  std::thread audio([&] {
    PlayProbeBlocks(record, [&](int) { return !done.load(); }, [&](int, Signal& signal) { block(signal); });
  });
  std::thread gui([&] {
    // B; A, undone; B; A, undone: four switches and two undos while blocks play.
    for (int i = 0; i < 4; ++i) {
      YEditorPresetActions::ApplySettingsTree(plugin, i % 2 == 0 ? b : a);
      ++record.edits;
      if (i % 2 == 1) {
        plugin.Undo();
        ++undos;
      }
      plugin.ProcessUpdate();
    }
    done.store(true);
  });
  audio.join();
  gui.join();
  plugin.ProcessUpdate();
  return record;
}

// A meter's row, which the blocks measure: a reading, not a setting, though a host may automate
// some ("Meter Out"). Rows a host cannot set are readings too.
bool IsReading(const std::string& name) { return name.find("Meter") != std::string::npos; }

// No block beside the changes plays dry, allocates or waits, and afterwards the host holds every
// settable row's value as the plug-in does.
void ExpectWholeSettingsChanges(const AudioRecord& record, const LockOrderChecker& checker, int undos,
                                std::int32_t disagreeing, std::int32_t settable, const char* format) {
  std::printf("%s: %d blocks, %d dry, %d allocations, %d waits beside %d whole-settings changes (%d undos); %d of %d "
              "settable rows the host holds otherwise\n",
              format, record.blocks, record.dry, record.allocations, checker.GetAudioThreadWaits(), record.edits, undos,
              disagreeing, settable);
  EXPECT_GT(record.blocks, 0) << format;
  EXPECT_TRUE(record.finite) << format;
  EXPECT_EQ(record.dry, 0) << format << ": blocks played dry";
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(record.allocations, 0) << format;
  }
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0) << format;
  EXPECT_GT(settable, 0) << format;
  EXPECT_EQ(disagreeing, 0) << format << ": rows the host was not told";
}

TEST(ProductRealTimeThreads, AVST2EditorsWholeSettingsChangesBesideBlocksPlayNoBlockDryAndTellTheHost) {
  const ManualTimers timers;
  const DialogSink dialogs;
  YAudioPluginVSTAdapter* adapter = StartedVST2(&ListeningVST2Host);
  ASSERT_NE(adapter, nullptr);
  vst2::Effect* effect = adapter->getAeffect();
  const std::int32_t rows = std::min(effect->numParams, HeardValues::kRoom);
  ASSERT_GT(rows, kModuleRows + 4);
  std::vector<float> before(static_cast<std::size_t>(rows));
  for (std::int32_t row = 0; row < rows; ++row) before[static_cast<std::size_t>(row)] = effect->getParameter(effect, row);

  LockOrderChecker checker;
  int undos = 0;
  const AudioRecord record = RunBesideWholeSettingsChanges(
      *adapter->GetPlugin(), checker,
      [&](Signal& signal) { effect->processReplacing(effect, signal.inputs, signal.outputs, kBlock); }, undos);
  std::int32_t disagreeing = 0;
  std::int32_t settable = 0;
  for (std::int32_t row = 0; row < rows; ++row) {
    char name[64] = {};
    effect->dispatcher(effect, vst2::kGetParamName, row, 0, name, 0.0f);
    if (effect->dispatcher(effect, vst2::kCanBeAutomated, row, 0, nullptr, 0.0f) == 0 || IsReading(name)) continue;
    ++settable;
    const std::size_t r = static_cast<std::size_t>(row);
    const float host = Heard().heard[r].load() ? Heard().values[r].load() : before[r];
    if (std::fabs(host - effect->getParameter(effect, row)) > 1e-6f) ++disagreeing;
  }
  ExpectWholeSettingsChanges(record, checker, undos, disagreeing, settable, "VST 2.4");

  StopVST2(effect);
}

// A product instance made through the VST 3 entry and started as hosts start it, with the
// timers and dialogs the test holds.
struct StartedVST3 {
  StartedVST3() : instance(host, handler) {
    if (instance.unknown != nullptr) instance.Start(48000.0, kBlock);
  }
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  ProductVST3Instance instance;
};

// The values the component handler was last told ("perform <id> <value>"), over the ones before.
std::map<vst3::ParamID, double> ToldValues(const FakeComponentHandler& handler, std::map<vst3::ParamID, double> values) {
  for (const std::string& call : handler.calls) {
    unsigned long id = 0;
    double value = 0.0;
    if (std::sscanf(call.c_str(), "perform %lu %lf", &id, &value) == 2) values[static_cast<vst3::ParamID>(id)] = value;
  }
  return values;
}

TEST(ProductRealTimeThreads, AVST3EditorsWholeSettingsChangesBesideBlocksPlayNoBlockDryAndTellTheHost) {
  StartedVST3 started;
  ProductVST3Instance& instance = started.instance;
  ASSERT_NE(instance.unknown, nullptr);
  std::map<vst3::ParamID, double> before;
  for (std::int32_t i = 0; i < instance.controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    if (instance.controller->getParameterInfo(i, &info) != vst3::kResultOk) continue;
    std::string title;
    for (char16_t unit : info.title) {
      if (unit == 0) break;
      title.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    if ((info.flags & vst3::ParameterInfo::kIsReadOnly) != 0 || IsReading(title)) continue;
    before[info.id] = instance.controller->getParamNormalized(info.id);
  }
  vst3::AudioBusBuffers inputBus{};
  vst3::AudioBusBuffers outputBus{};
  vst3::ProcessData data = StereoBlock(inputBus, outputBus);

  LockOrderChecker checker;
  int undos = 0;
  const AudioRecord record = RunBesideWholeSettingsChanges(
      instance.Plugin(), checker,
      [&](Signal& signal) {
        inputBus = {2, 0, {signal.inputs}};
        outputBus = {2, 0, {signal.outputs}};
        instance.processor->process(&data);
      },
      undos);
  std::int32_t disagreeing = 0;
  for (const auto& [id, told] : ToldValues(started.handler, before)) {
    if (before.count(id) != 0 && std::fabs(told - instance.controller->getParamNormalized(id)) > 1e-5) ++disagreeing;
  }
  ExpectWholeSettingsChanges(record, checker, undos, disagreeing, static_cast<std::int32_t>(before.size()), "VST 3");
}

// The three threads of a hostile host: kBlocks blocks on the audio thread; on the control thread
// sets as fast as it can, each of a random draw (pick a row from it) to a random value, with the
// update step every 16 sets; and the session thread's own calls. True when every output was
// finite.
template <class Block, class Set, class Session>
bool RunHostileHost(YAudioPlugin& plugin, Block block, Set set, Session session) {
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    Signal signal;
    for (int i = 0; i < kBlocks; ++i) {
      signal.Next(i);
      block(signal);
      if (!signal.Finite()) finite.store(false);
    }
    done.store(true);
  });
  std::thread control([&] {
    std::uint32_t seed = 17;
    for (int i = 0; !done.load(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      set(seed >> 8, static_cast<double>((seed >> 4) % 1001) / 1000.0);
      if (i % 16 == 0) plugin.ProcessUpdate();
    }
  });
  std::thread other([&] {
    for (int i = 0; !done.load(); ++i) session(i);
  });
  audio.join();
  control.join();
  other.join();
  return finite.load();
}

// A hostile VST 2.4 host: its control thread sets every row at random over the whole range and
// runs the update step, a second thread saves the state, reads rows' texts and loads a saved state
// back, all beside the audio thread's blocks. Every path they share keeps the thread rules: the
// outputs stay finite and (under the thread checker) nothing races.
TEST(ProductRealTimeThreads, RandomSetsOfEveryRowSavesAndLoadsBesideTheBlocks) {
  const ManualTimers timers;
  const DialogSink dialogs;
  YAudioPluginVSTAdapter* adapter = StartedVST2(&VST2Host);
  ASSERT_NE(adapter, nullptr);
  vst2::Effect* effect = adapter->getAeffect();
  const auto dispatch = [effect](std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  };
  const std::int32_t rows = effect->numParams;
  ASSERT_GT(rows, 0);
  std::vector<char> saved;
  {
    void* chunk = nullptr;
    const std::intptr_t size = dispatch(vst2::kGetChunk, 0, 0, &chunk, 0.0f);
    ASSERT_GT(size, 0);
    saved.assign(static_cast<const char*>(chunk), static_cast<const char*>(chunk) + size);
  }
  std::vector<char> text(64);
  EXPECT_TRUE(RunHostileHost(
      *adapter->GetPlugin(),
      [&](Signal& signal) { effect->processReplacing(effect, signal.inputs, signal.outputs, kBlock); },
      [&](std::uint32_t draw, double value) {
        effect->setParameter(effect, static_cast<std::int32_t>(draw % static_cast<std::uint32_t>(rows)),
                             static_cast<float>(value));
      },
      [&](int i) {
        void* chunk = nullptr;
        EXPECT_GT(dispatch(vst2::kGetChunk, 0, 0, &chunk, 0.0f), 0);
        dispatch(vst2::kGetParamDisplay, (i * 37) % rows, 0, text.data(), 0.0f);
        if (i % 8 == 7) dispatch(vst2::kSetChunk, 0, static_cast<std::intptr_t>(saved.size()), saved.data(), 0.0f);
      }));
  StopVST2(effect);
}

// The same through VST 3: the controller's values set at random from the host's control thread
// beside the update step, the component's state saved and restored and texts read on another,
// while the processor runs blocks.
TEST(ProductRealTimeThreads, RandomControllerSetsAndStatesBesideTheBlocks) {
  StartedVST3 started;
  ProductVST3Instance& instance = started.instance;
  ASSERT_NE(instance.unknown, nullptr);
  std::vector<vst3::ParamID> ids;
  for (std::int32_t i = 0; i < instance.controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    if (instance.controller->getParameterInfo(i, &info) == vst3::kResultOk) ids.push_back(info.id);
  }
  ASSERT_FALSE(ids.empty());
  const std::vector<std::uint8_t> saved = instance.GetState();
  ASSERT_FALSE(saved.empty());
  vst3::AudioBusBuffers inputBus{};
  vst3::AudioBusBuffers outputBus{};
  vst3::ProcessData data = StereoBlock(inputBus, outputBus);
  vst3::String128 text{};
  EXPECT_TRUE(RunHostileHost(
      instance.Plugin(),
      [&](Signal& signal) {
        inputBus = {2, 0, {signal.inputs}};
        outputBus = {2, 0, {signal.outputs}};
        instance.processor->process(&data);
      },
      [&](std::uint32_t draw, double value) { instance.controller->setParamNormalized(ids[draw % ids.size()], value); },
      [&](int i) {
        EXPECT_FALSE(instance.GetState().empty());
        const vst3::ParamID id = ids[static_cast<std::size_t>(i * 37) % ids.size()];
        instance.controller->getParamStringByValue(id, instance.controller->getParamNormalized(id), text);
        if (i % 8 == 7) instance.SetState(saved);
      }));
}

}  // namespace

}  // namespace product_realtime_threads_test
