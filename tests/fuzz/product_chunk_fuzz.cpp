// A host hands the product whatever chunk its project file holds. Loading one into a live
// instance through the VST 2.4 entry must fail cleanly or leave settings that process to finite
// output, and no chunk may cost more than a second or 64 MB: a stored length or count decides
// how much a load makes.
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "host/module/YModule.h"
#include "host/module/YModuleFactory.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "product/CreatePluginInstance.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzServices.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define KELVORY_FUZZ_HEAP() static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes())
#endif
#endif
#ifndef KELVORY_FUZZ_HEAP
#define KELVORY_FUZZ_HEAP() static_cast<std::int64_t>(mallinfo2().uordblks + mallinfo2().hblkhd)
#endif

namespace {

class ProductFuzzModule final : public YModule {
 public:
  explicit ProductFuzzModule(const YString& name) { SetName(name); }
};

std::intptr_t Host(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

struct Live {
  Live() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &Host);
    effect = adapter->getAeffect();
    effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, vst2::kSetBlockSize, 0, 256, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
    void* data = nullptr;
    const std::intptr_t size = effect->dispatcher(effect, vst2::kGetChunk, 0, 0, &data, 0.0f);
    factory.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  }
  NoTimers timers;
  QuietDialogs dialogs;
  YAudioPluginVSTAdapter* adapter = nullptr;
  vst2::Effect* effect = nullptr;
  std::vector<std::uint8_t> factory;
};

bool Load(Live& live, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);
  return live.effect->dispatcher(live.effect, vst2::kSetChunk, 0, static_cast<std::intptr_t>(copy.size()), copy.data(),
                                 0.0f) != 0;
}

}  // namespace

YModule* CreateProductModule(const YString& name) { return new ProductFuzzModule(name); }
[[gnu::used]] static YAudioPlugin* (*const kCreateProduct)(const YPluginCreationInfo&) = &CreatePluginInstance;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Live live;
  // Each input starts from the factory state, so that its cost is its own; a refused chunk left
  // the state as it was.
  static bool changed = false;
  if (changed) FuzzCheck(Load(live, live.factory.data(), live.factory.size()));
  const std::int64_t heapBefore = KELVORY_FUZZ_HEAP();
  const auto start = std::chrono::steady_clock::now();
  changed = Load(live, data, size);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  FuzzCheck(seconds <= 1.0);
  FuzzCheck(KELVORY_FUZZ_HEAP() - heapBefore <= (std::int64_t{64} << 20));
  std::vector<float> buffers[4];
  for (auto& channel : buffers) channel.assign(256, 0.25f);
  float* inputs[2] = {buffers[0].data(), buffers[1].data()};
  float* outputs[2] = {buffers[2].data(), buffers[3].data()};
  live.effect->processReplacing(live.effect, inputs, outputs, 256);
  for (int c = 2; c < 4; ++c) {
    for (float sample : buffers[c]) FuzzCheck(std::isfinite(sample));
  }
  return 0;
}
