/*
 * Undoes the logarithm before formatting, so 2 reads as 100 Hz.
 */
#include "gui/editors/equalizer/LogFrequencyText.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"

YString LogFrequencyToText(double logHertz) { return FrequencyToText(std::pow(10.0, logHertz)); }
