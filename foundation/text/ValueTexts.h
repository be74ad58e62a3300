#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The texts that parameter values, displays and axes show for times, percentages, levels,
// frequencies, notes, pan and phase. Each is a pure function of its arguments. "Rounded" always
// means to the nearest integer, ties to even, within the signed 32-bit range.

// Milliseconds with " ms": 3, 2 or 1 decimals below 0.1, 1 and 10 ms, whole numbers above.
YString SecondsToMillisecondsText(double seconds);
// Axis labels: "2 s", "1,5" (thousandths with trailing zeros dropped, no unit), or with compact
// set and a fraction of a second, "1500ms". A negative time carries its sign once.
YString MillisecondsToText(std::int32_t milliseconds, bool compact);
// 1 is 100 %: "50.0%", and two decimals below 1 %.
YString PercentToText(double fraction);
// As PercentToText, with "+" in front of positive values.
YString SignedPercentToText(double fraction);
// "-6.02 dB", one decimal from 10 dB up; "silence" for gains below 1e-10.
YString GainToDecibelText(double gain);
// The number of GainToDecibelText without the unit; "-inf" for silence.
YString GainToDecibelNumber(double gain);
// "440.0 Hz", "1000 Hz", "12.3 kHz": fewer decimals as the frequency grows.
YString FrequencyToText(double hertz);
// The number at the start of the text, times 1000 when the text says "kHz" (in any case).
double TextToFrequency(const YString& text);
// "C4" for note 60, "A4" for 69, "C-1" for 0 (sharps only).
YString NoteNumberToText(std::int32_t note);
// The nearest note to a frequency, "A4" for 440 Hz; empty for frequencies without a note.
YString FrequencyToNoteText(double hertz);
// The deviation from the nearest note, "+12 cents", "0 cents", "-7 cents".
YString FrequencyToCentsText(double hertz);
// Note and deviation together, "A4 (+3 cents)".
YString FrequencyToNoteCentsText(double hertz);
// -1 is full left, +1 full right: "center", "50% right", "100% left".
YString PanToText(double pan);
// 1 is a full turn: "90° (25.0%)", and "0° (0%)" for no phase.
YString PhaseToText(double phase);
