#pragma once

#include <cstdint>

#include "VST3TestHost.h"
#include "platform/vst2/VST2Effect.h"

// The built plug-in library, loaded once per test program with dlopen as a host loads it and
// driven only through its exports and the interfaces they lead to. It stays loaded: the sanitizer
// runtimes keep records of a loaded library's types that would look leaked once it is gone.
struct KelvoryLibrary {
  static KelvoryLibrary& Get();

  void* handle = nullptr;
  bool (*moduleEntry)(void*) = nullptr;
  bool (*moduleExit)() = nullptr;
  bool (*initDll)() = nullptr;
  bool (*exitDll)() = nullptr;
  vst3::IPluginFactory* (*getPluginFactory)() = nullptr;
  vst3::FUnknown* (*dispatchCreateInstance)(void*, const char*, const char*) = nullptr;
  // The VST 2.4 entry under its three names: VSTPluginMain, main and MAIN.
  vst2::Effect* (*vstPluginMain[3])(vst2::HostCallback) = {};
};

// The class identifier the library registers.
inline constexpr char kKelvoryClassID[17] = "nvsTpaorKvLyKvLy";

// One instance as a host makes it: the factory with the host's context, the component with its
// processor and controller interfaces, initialised with the host context.
class KelvoryInstance {
 public:
  explicit KelvoryInstance(FakeHostContext& host);
  ~KelvoryInstance();
  KelvoryInstance(const KelvoryInstance&) = delete;
  KelvoryInstance& operator=(const KelvoryInstance&) = delete;

  // setupProcessing, setActive and setProcessing as a host starts a stereo effect.
  void Start(double rate, std::int32_t maxBlock);
  void Process(StereoBlock& block) { processor->process(&block.data); }

  vst3::IPluginFactory* factory = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
};
