/*
 * Passes each call on unchanged: state and audio blocks go to the YAudioPluginInterface, parameter
 * sets and MIDI messages to the YAudioPlugin. No argument is checked and no exception caught here,
 * so results and failures reach the caller just as the plug-in's own methods give them.
 */
#include "host/common/PluginBaseCalls.h"

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"

namespace plugin_calls {

bool SaveSettings(YAudioPluginInterface& interface, YMemoryStream& stream) { return interface.SaveSettings(stream); }

bool LoadSettings(YAudioPluginInterface& interface, const void* data, std::int64_t size) {
  return interface.LoadSettings(data, size);
}

void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t offset, std::int32_t row, double value) {
  plugin.SetParameterFromHost(offset, row, value);
}

void ScheduleMIDIEvent(YAudioPlugin& plugin, std::int32_t offset, const std::uint8_t* message) {
  plugin.ScheduleMIDIEvent(offset, message);
}

void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames) {
  interface.ProcessAudio(inputs, outputs, frames);
}

}  // namespace plugin_calls
