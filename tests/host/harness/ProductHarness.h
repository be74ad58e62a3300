#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/vst3/VST3TestHost.h"
#include "platform/vst2/VST2Effect.h"

// The released plug-in library as a host meets it: opened with dlopen, driven only through its
// exports. Each test opens it in a child process of its own, so that a crash, a runaway
// allocation or a leak of one case reaches neither the test program nor the next case.
class ProductLibrary {
 public:
  ProductLibrary();
  ~ProductLibrary();
  ProductLibrary(const ProductLibrary&) = delete;
  ProductLibrary& operator=(const ProductLibrary&) = delete;

  bool IsOpen() const { return handle != nullptr; }
  void* Symbol(const char* name) const;

  void* handle = nullptr;
};

using Bytes = std::vector<std::uint8_t>;

// A level in dB, silence as -600 dB.
inline double Decibels(double x) { return 20.0 * std::log10(std::max(x, 1e-30)); }

// One VST 2.4 instance, started stereo at 48 kHz in blocks of at most 512.
class VST2Product {
 public:
  explicit VST2Product(const ProductLibrary& library);
  ~VST2Product();
  VST2Product(const VST2Product&) = delete;
  VST2Product& operator=(const VST2Product&) = delete;

  std::int32_t Count() const { return effect->numParams; }
  float Get(std::int32_t index) { return effect->getParameter(effect, index); }
  void Set(std::int32_t index, float value) { effect->setParameter(effect, index, value); }
  std::string Name(std::int32_t index);
  Bytes Save();
  bool Load(const Bytes& chunk);
  // One block of a sine at the given peak and frequency; the output stays in out.
  void Process(std::int32_t frames, float peak = 0.5f, double frequency = 997.0);
  // The host's idle call: from the first on, the update step runs on the calling thread instead of
  // the library's timer thread, at most once per 100 ms.
  void Idle() { effect->dispatcher(effect, vst2::kEditIdle, 0, 0, nullptr, 0.0f); }

  vst2::Effect* effect = nullptr;
  std::vector<float> in[2], out[2];
  double phase = 0.0;
};

// One VST 3 instance: component, processor and controller, started stereo at 48 kHz.
class VST3Product {
 public:
  explicit VST3Product(const ProductLibrary& library);
  ~VST3Product();
  VST3Product(const VST3Product&) = delete;
  VST3Product& operator=(const VST3Product&) = delete;

  std::int32_t Count() { return controller->getParameterCount(); }
  vst3::ParamID Id(std::int32_t index);
  std::string Name(std::int32_t index);
  float Get(std::int32_t index) { return static_cast<float>(controller->getParamNormalized(Id(index))); }
  // As a host moves a row: at the controller, then to the processor in the next block.
  void Set(std::int32_t index, float value);
  // One block of a sine at the given peak, with the values set since the last block; the output
  // stays in out.
  void Process(std::int32_t frames, float peak = 0.5f);
  Bytes Save();
  bool Load(const Bytes& state);
  // A block with no audio, as hosts send between blocks, carrying one value to the processor.
  void Flush(vst3::ParamID id, double value);

  FakeHostContext host;
  vst3::IPluginFactory* factory = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
  bool (*moduleExit)() = nullptr;
  std::vector<float> out[2];
};

// A host chunk's tree and back: the chunk is the tree compressed by zlib.
Bytes Inflate(const Bytes& chunk);
Bytes Deflate(const Bytes& tree);
// Every stored double of the attribute key in a binary tree set to value; how many there were.
std::int32_t ReplaceStoredDoubles(Bytes& tree, const std::string& key, double value);

// The heap now in use by the process, in bytes.
std::int64_t HeapInUse();

// Runs body in a forked child whose address space may grow by at most addressRoom bytes and whose
// run is cut after seconds; what body returns comes back, nothing when the child died.
std::optional<std::vector<double>> InChild(const std::function<std::vector<double>()>& body,
                                           std::int64_t addressRoom = std::int64_t{8} << 30, unsigned seconds = 600);

// Seconds of steady time that body takes.
double SecondsOf(const std::function<void()>& body);
