#pragma once

// The coefficients of the vector base-2 logarithm and exponential on floats and of the
// exponential on doubles, shared by every build's bodies and their scalar references:
// log2(m) = u·(2/ln 2)·(1 + u²/3 + u⁴/5 + … + u¹⁰/11) with u = (m − 1)/(m + 1), and
// 2^f = Σ (f·ln 2)^k / k! to k = 7, each by Horner from the highest term.
// Plain constexpr, so internal linkage: a build that reads a table keeps its own copy of the data
// and links no symbol of another build's.
namespace exp2_log2 {

constexpr double kLn2 = 0.693147180559945309;
constexpr float kLog2Series[6] = {
    static_cast<float>(2.0 / kLn2 / 11.0), static_cast<float>(2.0 / kLn2 / 9.0), static_cast<float>(2.0 / kLn2 / 7.0),
    static_cast<float>(2.0 / kLn2 / 5.0),  static_cast<float>(2.0 / kLn2 / 3.0), static_cast<float>(2.0 / kLn2)};
constexpr float kExp2Series[8] = {static_cast<float>(kLn2 * kLn2 * kLn2 * kLn2 * kLn2 * kLn2 * kLn2 / 5040.0),
                                  static_cast<float>(kLn2 * kLn2 * kLn2 * kLn2 * kLn2 * kLn2 / 720.0),
                                  static_cast<float>(kLn2 * kLn2 * kLn2 * kLn2 * kLn2 / 120.0),
                                  static_cast<float>(kLn2 * kLn2 * kLn2 * kLn2 / 24.0),
                                  static_cast<float>(kLn2 * kLn2 * kLn2 / 6.0),
                                  static_cast<float>(kLn2 * kLn2 / 2.0),
                                  static_cast<float>(kLn2),
                                  1.0f};
// Beyond these ends 2^x is 0 or +inf in float; inside them both halves of 2^n are normal floats.
constexpr float kExp2Lowest = -252.0f;
constexpr float kExp2Highest = 254.0f;

// The exponential on doubles: exp(x) = 2^n·exp(f), n = round(x·log2 e), f = x − n·ln 2 with ln 2 in
// two parts (the first exact in few bits), x kept between the ends where 2^n is a normal double;
// exp(f) by its Taylor terms to f^12 (the first left out is below 3e-16 relative), by Horner from
// the highest term.
constexpr double kExpLowest = -708.0;
constexpr double kExpHighest = 709.0;
constexpr double kLog2E = 1.4426950408889634;
constexpr double kLn2High = 6.93145751953125e-1;
constexpr double kLn2Low = 1.42860682030941723212e-6;
constexpr double kExpSeries[13] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                                   1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
                                   1.0 / 24.0,        1.0 / 6.0,        0.5,             1.0,
                                   1.0};

}  // namespace exp2_log2
