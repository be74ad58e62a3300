#pragma once

#include "foundation/text/YString.h"

// The texts of a graph's read-out values: out = the text of value; the second argument belongs to
// formatters that need to know whose value it is.
using YValueTextFormatter = void (*)(YString& out, const void* owner, double value);

// "50.0%" for 0.5.
void PercentValueText(YString& out, const void* owner, double value);
// "+3.00 dB", "-12.50 dB": the sign always shown, two decimals.
void DecibelValueText(YString& out, const void* owner, double value);
