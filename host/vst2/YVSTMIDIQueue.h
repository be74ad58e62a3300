#pragma once

#include "host/common/YEventRing.h"
#include "platform/vst2/VST2Records.h"

// The VST 2.4 adapter's MIDI queues between the host's threads.
using YVSTMIDIQueue = YEventRing<vst2::MidiEvent>;
