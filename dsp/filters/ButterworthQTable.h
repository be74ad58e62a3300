#pragma once

// The section Qs of the even-order Butterworth filters: row r holds the r + 1 sections of order
// 2 (r + 1), highest Q first, so one row is one group of sections of 12 dB per octave each. The
// entries after a row's r + 1 values are 0.
inline constexpr int ButterworthQTableRows = 10;
extern const double ButterworthQTable[ButterworthQTableRows][ButterworthQTableRows];
