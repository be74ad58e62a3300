#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Controller.h"
#include "platform/vst3/VST3Factory.h"
#include "platform/vst3/VST3Processor.h"
#include "platform/vst3/VST3RunLoop.h"

// The host side of the VST 3 tests: fakes of what a host hands a plug-in, each on the test's stack
// with a reference count that is checked but never deletes.

inline const char* IID(const vst3::InterfaceID& id) { return reinterpret_cast<const char*>(id.bytes); }

// The host context: the application's name and a run loop whose timers the test ticks.
class FakeHostContext final : public vst3::IHostApplication, public vst3::IRunLoop {
 public:
  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }

  vst3::tresult getName(char16_t* name) override;
  vst3::tresult createInstance(char*, char*, void** object) override {
    *object = nullptr;
    return vst3::kResultFalse;
  }

  vst3::tresult registerEventHandler(vst3::IEventHandler*, int) override { return vst3::kResultOk; }
  vst3::tresult unregisterEventHandler(vst3::IEventHandler*) override { return vst3::kResultOk; }
  vst3::tresult registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) override;
  vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;
  // One tick of every registered timer.
  void Tick();
  vst3::FUnknown* AsUnknown() { return static_cast<vst3::IHostApplication*>(this); }

  std::u16string name = u"TestHost";
  bool offersRunLoop = true;
  std::vector<vst3::ITimerHandler*> timers;
  std::vector<std::uint64_t> periods;
  std::atomic<std::int32_t> references{1};
};

// Records what the plug-in tells its host.
class FakeComponentHandler final : public vst3::IComponentHandler {
 public:
  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }

  vst3::tresult beginEdit(vst3::ParamID id) override;
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult endEdit(vst3::ParamID id) override;
  vst3::tresult restartComponent(std::int32_t flags) override;

  std::vector<std::string> calls;
  // Every performEdit's value as it came.
  std::vector<std::pair<vst3::ParamID, double>> performed;
  std::atomic<std::int32_t> references{1};
};

// A host stream over memory: writes take at most writeLimit bytes each (all when 0), a failing
// stream refuses every write, a stalled one takes nothing and says so.
class MemoryBStream final : public vst3::IBStream {
 public:
  MemoryBStream() = default;
  explicit MemoryBStream(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }

  vst3::tresult read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override;
  vst3::tresult write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override;
  vst3::tresult seek(std::int64_t position, std::int32_t mode, std::int64_t* result) override;
  vst3::tresult tell(std::int64_t* position) override;

  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  std::int32_t writeLimit = 0;
  bool failing = false;
  bool stalled = false;
  std::int32_t writes = 0;
  std::atomic<std::int32_t> references{1};
};

// One parameter's points of a block.
class FakeValueQueue final : public vst3::IParamValueQueue {
 public:
  struct Point {
    std::int32_t offset;
    double value;
  };
  FakeValueQueue(vst3::ParamID id, std::vector<Point> points) : id(id), points(std::move(points)) {}

  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  vst3::ParamID getParameterId() override { return id; }
  std::int32_t getPointCount() override { return static_cast<std::int32_t>(points.size()); }
  vst3::tresult getPoint(std::int32_t index, std::int32_t* offset, double* value) override;
  vst3::tresult addPoint(std::int32_t, double, std::int32_t*) override { return vst3::kResultFalse; }

  vst3::ParamID id;
  std::vector<Point> points;
};

class FakeParameterChanges final : public vst3::IParameterChanges {
 public:
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  std::int32_t getParameterCount() override { return static_cast<std::int32_t>(queues.size()); }
  vst3::IParamValueQueue* getParameterData(std::int32_t index) override;
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, std::int32_t*) override { return nullptr; }

  void Add(vst3::ParamID id, std::vector<FakeValueQueue::Point> points) { queues.emplace_back(id, std::move(points)); }

  std::vector<FakeValueQueue> queues;
};

class FakeEventList final : public vst3::IEventList {
 public:
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  std::int32_t getEventCount() override { return static_cast<std::int32_t>(events.size()); }
  vst3::tresult getEvent(std::int32_t index, vst3::Event* event) override;
  vst3::tresult addEvent(vst3::Event* event) override;

  std::vector<vst3::Event> events;
  // A copy of each added data event's bytes, read while the plug-in's pointer is valid.
  std::vector<std::vector<std::uint8_t>> dataBytes;
};

class FakeAttributeList final : public vst3::IAttributeList {
 public:
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  vst3::tresult setInt(const char*, std::int64_t) override { return vst3::kResultFalse; }
  vst3::tresult getInt(const char* id, std::int64_t* value) override;
  vst3::tresult setFloat(const char*, double) override { return vst3::kResultFalse; }
  vst3::tresult getFloat(const char*, double*) override { return vst3::kResultFalse; }
  vst3::tresult setString(const char*, const char16_t*) override { return vst3::kResultFalse; }
  vst3::tresult getString(const char* id, char16_t* text, std::uint32_t sizeInBytes) override;
  vst3::tresult setBinary(const char*, const void*, std::uint32_t) override { return vst3::kResultFalse; }
  vst3::tresult getBinary(const char*, const void**, std::uint32_t*) override { return vst3::kResultFalse; }

  std::u16string channelName;
  bool hasName = false;
  std::int64_t channelColor = 0;
  bool hasColor = false;
};

// The buffers of a stereo block in and out and the process record that points at them.
struct StereoBlock {
  explicit StereoBlock(std::int32_t samples);
  StereoBlock(const StereoBlock&) = delete;
  StereoBlock& operator=(const StereoBlock&) = delete;
  // Sets every input sample of channel c to value(c, i).
  template <class Value>
  void FillInput(Value value) {
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::size_t i = 0; i < in[c].size(); ++i) in[c][i] = value(c, static_cast<std::int32_t>(i));
  }

  std::vector<float> in[2];
  std::vector<float> out[2];
  float* inPointers[2];
  float* outPointers[2];
  vst3::AudioBusBuffers inputBus{};
  vst3::AudioBusBuffers outputBus{};
  vst3::ProcessContext context{};
  vst3::ProcessData data{};
};

std::string Narrow(const char16_t* text);
