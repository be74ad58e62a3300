#pragma once

#include <cstdint>

// The texts of the sources a MIDI controller can follow, indexed by source number: the controller
// numbers 0 to 127, aftertouch, pitch bend, five note properties and the main controllers 1 to 16.
constexpr std::int32_t kMIDIControllerSourceCount = 151;
extern const char* const kMIDIControllerSources[kMIDIControllerSourceCount];
