#pragma once

#include "modulation/meters/YChannelMeterFeedOf.h"
#include "modulation/meters/YDecibelMeterSource.h"

// A mode's input or output level, shown in dB.
class YLevelMeterFeed : public YChannelMeterFeedOf<YDecibelMeterSource> {};
