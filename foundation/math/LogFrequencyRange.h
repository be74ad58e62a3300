#pragma once

// The audible range, 20 Hz to 20 kHz: the frequency parameters' limits, the equalizers' graphs and
// grids, the side-chain filters and the tuner's search.
inline constexpr double kAudibleLowHertz = 20.0;
inline constexpr double kAudibleHighHertz = 20000.0;

// The same range on the base-10 logarithmic frequency axis of the equalizers, their graphs and the
// side-chain band parameters: log10(20 Hz) and log10(20000 Hz), the doubles nearest to them.
inline constexpr double kLogFrequencyLow = 1.3010299956639813;
inline constexpr double kLogFrequencyHigh = 4.301029995663981;
