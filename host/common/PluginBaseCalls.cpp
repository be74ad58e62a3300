#include "host/common/PluginBaseCalls.h"

#include <cstring>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"

namespace plugin_calls {

bool SaveSettings(YAudioPluginInterface&, YMemoryStream&) { return false; }

bool LoadSettings(YAudioPluginInterface&, const void*, std::int64_t) { return false; }

void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t, std::int32_t row, double value) {
  if (!plugin.parameterTableLock.Lock(false, true)) return;
  if (row >= 0 && row < plugin.GetRowCount()) {
    YParameterBase* parameter = plugin.GetHostRowParameter(row);
    if (parameter != nullptr) parameter->SetNormalized(value);
  }
  plugin.parameterTableLock.Unlock(true);
}

void ScheduleMIDIEvent(YAudioPlugin&, std::int32_t, const std::uint8_t*) {}

void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames) {
  YAudioPlugin* plugin = interface.GetPlugin();
  if (plugin == nullptr || outputs == nullptr || outputs[0] == nullptr) return;
  const std::int32_t stride = plugin->channelStride;
  for (std::int32_t bus = 0; bus < plugin->outputBusCount; ++bus) {
    for (std::int32_t c = 0; c < plugin->busChannelCount && c < stride; ++c) {
      float* out = outputs[bus * stride + c];
      if (out == nullptr) continue;
      const float* in = bus < plugin->inputBusCount && inputs != nullptr ? inputs[bus * stride + c] : nullptr;
      if (in != nullptr) {
        std::memmove(out, in, sizeof(float) * static_cast<std::size_t>(frames));
      } else {
        std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames));
      }
    }
  }
}

}  // namespace plugin_calls
