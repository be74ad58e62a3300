#pragma once

#include "host/common/YEventRing.h"
#include "platform/vst2/VST2Records.h"

#include <cstdint>

// The VST 2.4 adapter's MIDI queues between the host's threads: what the plug-in sends goes out as
// the host's records.
using YVSTMIDIQueue = YEventRing<vst2::MidiEvent>;

// What the host sends waits as the block reads it, its time and message: 8 bytes where the host's
// record takes 32, in a ring every instance holds.
struct YVSTMIDIInputEvent {
  std::int32_t deltaFrames = 0;
  std::uint8_t midiData[4] = {};
};
using YVSTMIDIInputQueue = YEventRing<YVSTMIDIInputEvent>;
