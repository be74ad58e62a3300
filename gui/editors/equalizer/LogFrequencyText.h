#pragma once

#include "foundation/text/YString.h"

// The text of a frequency held as log10 Hz ("386.1 Hz" for 2.5867): the value text of the band
// frequencies and of graph axes over log frequency.
YString LogFrequencyToText(double logHertz);
