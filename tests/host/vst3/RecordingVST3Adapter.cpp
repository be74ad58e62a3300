/*
 * Notes each block's transport and input pointers before the base adapter handles it.
 */
#include "RecordingVST3Adapter.h"

#include <memory>

#include "plugin/base/YAudioPlugin.h"

void RecordingVST3Adapter::HandOverBlock(float** inputs, float** outputs, std::int32_t samples) {
  transports.push_back(transport);
  const YAudioPlugin& plugin = *GetPlugin();
  // Copies the pointers, not the samples: stride 2 and 3 buses give 6 entries.
  inputRows.emplace_back(inputs, inputs + plugin.GetChannelStride() * plugin.GetInputBusCount());
  YAudioPluginVST3Adapter::HandOverBlock(inputs, outputs, samples);
}

RecordingVST3Adapter* MakeRecordingVST3Adapter(YAudioPlugin* plugin) {
  std::unique_ptr<YAudioPlugin> owned(plugin);
  return new RecordingVST3Adapter(owned);
}
