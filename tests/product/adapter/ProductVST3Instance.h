#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VST3TestHostApplication.h"
#include "host/vst3/VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YVST3Dispatch.h"
#include "support/PluginFixtures.h"

// One instance of the product as a host makes and drives it through its VST 3 interfaces, with the
// host's handler set; the timers of the test's ManualTimers are ticked by hand.
class ProductVST3Instance {
 public:
  ProductVST3Instance(TestHostApplication& host, FakeComponentHandler& handler) {
    unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
    if (unknown == nullptr) return;
    component = Query<vst3::IComponent>(*unknown, vst3::kIComponentID);
    processor = Query<vst3::IAudioProcessor>(*unknown, vst3::kIAudioProcessorID);
    controller = Query<vst3::IEditController>(*unknown, vst3::kIEditControllerID);
    component->initialize(&host);
    controller->setComponentHandler(&handler);
  }
  ~ProductVST3Instance() {
    if (unknown == nullptr) return;
    processor->setProcessing(0);
    component->setActive(0);
    controller->setComponentHandler(nullptr);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
    unknown->release();
  }
  ProductVST3Instance(const ProductVST3Instance&) = delete;
  ProductVST3Instance& operator=(const ProductVST3Instance&) = delete;

  // setupProcessing, a stereo layout, setActive and setProcessing, as a host starts an effect.
  void Start(double rate = 48000.0, std::int32_t maxBlock = 512) {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlock, rate};
    processor->setupProcessing(&setup);
    vst3::SpeakerArrangement stereo = vst3::kArrangementStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    component->setActive(1);
    processor->setProcessing(1);
  }

  std::vector<std::uint8_t> GetState() {
    MemoryBStream stream;
    if (component->getState(&stream) != vst3::kResultOk) return {};
    return stream.bytes;
  }
  vst3::tresult SetState(const std::vector<std::uint8_t>& bytes) {
    MemoryBStream stream(bytes);
    return component->setState(&stream);
  }

  // The id of the first parameter whose title starts with prefix; -1 when none does.
  std::int64_t FindParameter(const std::string& prefix) {
    for (std::int32_t i = 0; i < controller->getParameterCount(); ++i) {
      vst3::ParameterInfo info{};
      if (controller->getParameterInfo(i, &info) == vst3::kResultOk && Narrow(info.title).rfind(prefix, 0) == 0) {
        return info.id;
      }
    }
    return -1;
  }

  YAudioPlugin& Plugin() { return *static_cast<YAudioPluginVST3Adapter*>(component)->GetPlugin(); }

  vst3::FUnknown* unknown = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
};

// One tick of every timer the plug-ins started and did not stop.
inline void TickTimers(const ManualTimers& timers) {
  for (YTimerClient* client : timers.started) {
    bool stopped = false;
    for (YTimerClient* gone : timers.stopped) stopped = stopped || gone == client;
    if (!stopped) client->OnTimer();
  }
}
