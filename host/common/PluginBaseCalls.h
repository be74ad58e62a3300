#pragma once

#include <cstdint>

class YAudioPlugin;
class YAudioPluginInterface;
class YMemoryStream;

// The plug-in base's state, host-parameter, MIDI and block entries as the host adapters use them,
// in one place while the base grows them.
namespace plugin_calls {

// The whole state into the stream; false after a reported failure.
bool SaveSettings(YAudioPluginInterface& interface, YMemoryStream& stream);
// False, with the state kept, for bytes that are no state.
bool LoadSettings(YAudioPluginInterface& interface, const void* data, std::int64_t size);
void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t offset, std::int32_t row, double value);
void ScheduleMIDIEvent(YAudioPlugin& plugin, std::int32_t offset, const std::uint8_t* message);
void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames);

}  // namespace plugin_calls
