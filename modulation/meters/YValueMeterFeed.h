#pragma once

#include "modulation/meters/YChannelMeterFeedOf.h"
#include "modulation/meters/YLinearMeterSource.h"

// A mode's value as it is (the modulation value), shown linearly.
class YValueMeterFeed : public YChannelMeterFeedOf<YLinearMeterSource> {};
