#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "platform/vst3/VST3Component.h"

// One direction of one media type: the buses the host sees, each with its name, channels, kind,
// flags, the host's activation and, for audio, its speaker arrangement.
struct YVST3Bus {
  YString name;
  std::int32_t channelCount = 0;
  std::int32_t busType = vst3::kMain;
  std::uint32_t flags = vst3::kDefaultActive;
  bool active = false;
  vst3::SpeakerArrangement arrangement = vst3::kArrangementEmpty;
};

using YVST3BusList = std::vector<YVST3Bus>;

// The channels of an arrangement: its set bits.
std::int32_t CountChannels(vst3::SpeakerArrangement arrangement);
