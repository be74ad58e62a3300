#pragma once

#include <cstdint>

#include "platform/vst2/VST2Effect.h"
#include "platform/vst2/VST2Records.h"

class YVSTEditorBase;

// The effect side of the VST 2.4 interface: owns the effect record the host holds, turns every
// dispatcher opcode into one virtual operation with the interface's customary default answer, and
// wraps the host callback in the calls a plug-in makes of its host. Deleted by the host's close
// opcode; its destructor deletes the installed editor.
//
// Every entry from the host runs inside the framework guard: no exception reaches the host.
class YVSTEffect {
 public:
  YVSTEffect(vst2::HostCallback host, std::int32_t programCount, std::int32_t parameterCount);
  virtual ~YVSTEffect();
  YVSTEffect(const YVSTEffect&) = delete;
  YVSTEffect& operator=(const YVSTEffect&) = delete;

  vst2::Effect* getAeffect() { return &record; }
  // The object behind a record handed out by getAeffect; null for any other record.
  static YVSTEffect* FromEffect(vst2::Effect* effect);

  // Reached through the dispatcher.
  virtual void open() {}
  virtual void suspend() {}
  virtual void resume() {}
  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(std::int32_t size) { blockSize = size; }
  virtual void setProgram(std::int32_t program) { currentProgram = program; }
  virtual std::int32_t getProgram() { return currentProgram; }
  virtual void getProgramName(char* text) { text[0] = 0; }
  virtual void getParameterLabel(std::int32_t, char* text) { text[0] = 0; }
  virtual void getParameterDisplay(std::int32_t, char* text) { text[0] = 0; }
  virtual void getParameterName(std::int32_t, char* text) { text[0] = 0; }
  virtual bool canParameterBeAutomated(std::int32_t) { return true; }
  virtual std::int32_t getChunk(void** data, bool) {
    *data = nullptr;
    return 0;
  }
  virtual std::int32_t setChunk(void*, std::int32_t, bool) { return 0; }
  virtual std::int32_t processEvents(vst2::Events*) { return 0; }
  virtual bool getInputProperties(std::int32_t, vst2::PinProperties*) { return false; }
  virtual bool getOutputProperties(std::int32_t, vst2::PinProperties*) { return false; }
  virtual bool setSpeakerArrangement(vst2::SpeakerArrangement*, vst2::SpeakerArrangement*) { return false; }
  virtual bool getEffectName(char*) { return false; }
  virtual bool getVendorString(char*) { return false; }
  virtual bool getProductString(char*) { return false; }
  virtual std::int32_t getVendorVersion() { return 0; }
  virtual std::int32_t canDo(const char*) { return 0; }
  virtual std::int32_t getMidiKeyName(std::int32_t, vst2::MidiKeyName*) { return 0; }
  // The host's own idle call, which some hosts still send.
  virtual void idle() {}
  // Asks the host (opcode 24); the adapter answers it itself.
  virtual std::int32_t getAutomationState();

  // Reached through the record's other entries.
  virtual void processReplacing(float**, float**, std::int32_t) {}
  virtual void setParameter(std::int32_t, float) {}
  virtual float getParameter(std::int32_t) { return 0.0f; }

  // The host calls.
  std::intptr_t CallHost(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt);
  // 1 for a host that answers 0 (the oldest hosts do not know the question).
  std::int32_t getMasterVersion();
  std::int32_t getCurrentProcessLevel();
  // Host-owned; null when the host gives none.
  vst2::TimeInfo* getTimeInfo(std::int32_t filter);
  bool sendVstEventsToHost(vst2::Events* events);
  bool beginEdit(std::int32_t index);
  bool endEdit(std::int32_t index);
  // Our own setParameter first, then the host hears of the value.
  void setParameterAutomated(std::int32_t index, float value);
  void setInitialDelay(std::int32_t delay) { record.initialDelay = delay; }
  bool ioChanged();
  bool updateDisplay();
  bool sizeWindow(std::int32_t width, std::int32_t height);
  void wantEvents();

  void setNumInputs(std::int32_t count) { record.numInputs = count; }
  void setNumOutputs(std::int32_t count) { record.numOutputs = count; }
  void setUniqueID(std::int32_t id) { record.uniqueID = id; }
  void canProcessReplacing(bool on) { SetFlag(vst2::kCanReplacing, on); }
  void programsAreChunks(bool on) { SetFlag(vst2::kProgramChunks, on); }
  void isSynth(bool on) { SetFlag(vst2::kIsSynth, on); }
  void hasEditor(bool on) { SetFlag(vst2::kHasEditor, on); }
  // Takes ownership of the editor.
  void setEditor(YVSTEditorBase* newEditor);
  YVSTEditorBase* getEditor() const { return editor; }
  float getSampleRate() const { return sampleRate; }
  std::int32_t getBlockSize() const { return blockSize; }

 protected:
  // The dispatcher's body; opcodes without an operation answer 0.
  virtual std::intptr_t Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt);

  vst2::Effect record{};
  vst2::HostCallback host;
  float sampleRate = 44100.0f;
  std::int32_t blockSize = 1024;
  std::int32_t currentProgram = 0;

 private:
  static std::intptr_t DispatcherEntry(vst2::Effect* effect, std::int32_t opcode, std::int32_t index,
                                       std::intptr_t value, void* ptr, float opt);
  static void ProcessReplacingEntry(vst2::Effect* effect, float** inputs, float** outputs, std::int32_t frames);
  static void SetParameterEntry(vst2::Effect* effect, std::int32_t index, float value);
  static float GetParameterEntry(vst2::Effect* effect, std::int32_t index);
  void SetFlag(std::int32_t flag, bool on) { record.flags = on ? (record.flags | flag) : (record.flags & ~flag); }

  YVSTEditorBase* editor = nullptr;
};

// The editor side: the host sizes, opens, closes and idles the editor through it. The effect owns
// it once installed.
class YVSTEditorBase {
 public:
  explicit YVSTEditorBase(YVSTEffect* effect) : effect(effect) {}
  virtual ~YVSTEditorBase() = default;
  YVSTEditorBase(const YVSTEditorBase&) = delete;
  YVSTEditorBase& operator=(const YVSTEditorBase&) = delete;

  virtual YVSTEffect* getEffect() { return effect; }
  virtual bool getRect(vst2::Rect** rect) {
    *rect = nullptr;
    return false;
  }
  virtual bool open(void* parent) {
    systemWindow = parent;
    return false;
  }
  virtual void close() { systemWindow = nullptr; }
  virtual bool isOpen() { return systemWindow != nullptr; }
  virtual void idle() {}
  virtual bool onKeyDown(vst2::KeyCode&) { return false; }
  virtual bool onKeyUp(vst2::KeyCode&) { return false; }
  virtual bool onWheel(float) { return false; }
  virtual bool setKnobMode(std::int32_t) { return false; }

 protected:
  YVSTEffect* effect;
  void* systemWindow = nullptr;
};
