#pragma once

// ln(10) / 20: a level in decibels times this is its natural logarithm of the amplitude ratio.
inline constexpr double kNepersPerDecibel = 0.11512925464970228;
// 20 / ln(10): the natural logarithm of an amplitude ratio times this is its level in decibels.
inline constexpr double kDecibelsPerNeper = 8.685889638065037;
