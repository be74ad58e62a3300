#pragma once

#include "modulation/meters/YMeterSource.h"

// A meter source whose values are shown as they are (a modulation value).
class YLinearMeterSource : public YMeterSource {};
