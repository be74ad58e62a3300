#pragma once

#include "foundation/threads/RelaxedAccess.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst2/VST2Records.h"
#include "plugin/parameters/YParameter.h"
#include "support/FakeEditorRoot.h"
#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"

// A host callback that answers like a VST 2.4 host and records every call. The callback is a plain
// function, so one host is current at a time.
class FakeHost {
 public:
  struct Call {
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    float opt;
  };

  FakeHost() { current = this; }
  ~FakeHost() { current = nullptr; }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  static std::intptr_t Callback(vst2::Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                void* ptr, float opt);

  std::int32_t Count(std::int32_t opcode) const;
  std::vector<Call> CallsOf(std::int32_t opcode) const;

  std::intptr_t version = 2400;
  std::string product = "TestHost";
  std::int32_t processLevel = vst2::kLevelRealtime;
  // Handed out by the time request; null gives none.
  vst2::TimeInfo* timeInfo = nullptr;
  std::int32_t lastTimeFilter = 0;
  std::intptr_t sizeWindowAnswer = 1;
  std::vector<Call> calls;
  // A host's threads (its audio and UI threads) call it at once; the record keeps each whole.
  mutable std::mutex callsMutex;
  // The MIDI events of every event list the plug-in sent, one list per call.
  std::vector<std::vector<vst2::MidiEvent>> received;
  // Run inside the size-window call.
  std::function<void()> onSizeWindow;

  static FakeHost* current;
};

// A parameter with a value text and a unit, for the display and label queries.
class TextParameter : public YParameter {
 public:
  TextParameter(YParameterOwner* owner, const char* name, const char* text, const char* unit)
      : text(YString::FromLatin1(text)), unit(YString::FromLatin1(unit)) {
    SetNames(owner, YString::FromLatin1(name), YString::FromLatin1(name), YString());
  }

  // Blocks set it while the host's thread reads its display: relaxed, as real parameters are.
  double GetNormalized() const override {
    const double read = RelaxedLoad(value);
    if (afterRead) std::exchange(afterRead, nullptr)();
    return read;
  }
  bool SetNormalized(double x) override {
    if (beforeSet) std::exchange(beforeSet, nullptr)();
    set.push_back(x);
    const bool changed = x != RelaxedLoad(value);
    RelaxedStore(value, x);
    if (afterSet) std::exchange(afterSet, nullptr)();
    return changed;
  }
  YString GetTextForNormalized(double) const override { return text; }
  YString GetUnitLabel() const override { return unit; }

  double value = 0.25;
  YString text;
  YString unit;
  std::vector<double> set;
  // Run once, right after the next read: another thread's set that lands between a read of the
  // value and what the reader does with it.
  mutable std::function<void()> afterRead;
  // Run once, at the start of the next set, before the value is taken.
  std::function<void()> beforeSet;
  // Run once, at the end of the next set, once the value is taken.
  std::function<void()> afterSet;
};

// The plug-in of the adapter tests: its buses, channel limit, MIDI flags and host rows are the
// test's; it may offer an editor, a program name and MIDI key names.
class VSTTestPlugin : public TablePlugin {
 public:
  explicit VSTTestPlugin(const YPluginCreationInfo& info);

  TextParameter& AddText(const char* name, const char* text, const char* unit);
  void SetMIDI(bool receives, bool sends);

  bool OffersEditor() const override { return offersEditor; }
  bool PrepareEditor() override { return offersEditor; }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString&) override;
  YString GetProgramName() const override { return programName; }
  bool GetMidiKeyName(std::int32_t channel, std::int32_t key, YString& name) override;
  void ProcessUpdate() override { ++updates; }
  void OnSetup() override {
    ++setups;
    TablePlugin::OnSetup();
  }
  // The interface timer's storage step, counted.
  void PrepareStorage() override {
    ++storageSteps;
    YAudioPlugin::PrepareStorage();
  }
  YString GetOutputBusName(std::int32_t bus) const override {
    return outputBusName.IsEmpty() ? TablePlugin::GetOutputBusName(bus) : outputBusName;
  }

  bool offersEditor = false;
  FakeEditorRoot* root = nullptr;
  YString programName;
  YString keyName;
  YString outputBusName;
  std::int32_t updates = 0;
  std::int32_t setups = 0;
  std::int32_t storageSteps = 0;
  std::deque<TextParameter> texts;
};

// How the next plug-in is made: the default makes a stereo VSTTestPlugin with one input bus.
extern std::function<YAudioPlugin*(const YPluginCreationInfo&)> makeTestPlugin;

// An adapter whose hand-over to the plug-in base is recorded.
class RecordingVSTAdapter : public YAudioPluginVSTAdapter {
 public:
  using YAudioPluginVSTAdapter::YAudioPluginVSTAdapter;

  struct Block {
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    std::int32_t frames;
    YTransportRecord transport;
  };

  std::vector<Block> blocks;

 protected:
  void ProcessAudio(float** inputs, float** outputs, std::int32_t frames) override;
};

// Makes the adapter for a plug-in as the dispatch export does, without the module runtime.
RecordingVSTAdapter* MakeRecordingAdapter(YAudioPlugin* plugin);

inline std::intptr_t Dispatch(YVSTEffect* effect, std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                              void* ptr = nullptr, float opt = 0.0f) {
  vst2::Effect* record = effect->getAeffect();
  return record->dispatcher(record, opcode, index, value, ptr, opt);
}
