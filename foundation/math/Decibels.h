#pragma once

// ln(10) / 20: a level in decibels times this is its natural logarithm of the amplitude ratio.
inline constexpr double kNepersPerDecibel = 0.11512925464970228;
