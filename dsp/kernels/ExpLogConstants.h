#pragma once

#include <cstdint>

// The constants of the vector exponential and logarithm on floats that the AVX2 and AVX-512
// builds evaluate inline: data only, so no build instantiates another build's code.
namespace exp_log {

constexpr float Log2E = 1.442695f;
// ln 2 in two parts, the first exact in few bits, so that n·part is exact for the exponents in range.
constexpr float Ln2High = 0.693359375f;
constexpr float Ln2Low = 0.00021219444f;
// e^r − 1 = r + r²·(1/2 + r/6 + r²/24 + r³/120 + r⁴/720 + r⁵/5040).
constexpr float Exp2 = 0.5f;
constexpr float Exp3 = 0.16666667f;
constexpr float Exp4 = 0.041666668f;
constexpr float Exp5 = 0.008333334f;
constexpr float Exp6 = 0.0013888889f;
constexpr float Exp7 = 0.0001984127f;
// Added to an integer n held in a float, its bits shifted left by 23 are 2^n (2^23 + 127).
constexpr float ExponentBuilder = 8388735.0f;
// From here on e^x is +inf or 0; inside it 2^n stays a normal float.
constexpr float ExpReach = 87.3f;

// log(1 + f) = f − f²/2 + f³·(L0 + L1·f + … + L8·f⁸) for 1 + f in [√½, √2).
constexpr float RootHalf = 0.70710677f;
constexpr float Log0 = 0.3333333f;
constexpr float Log1 = -0.24999994f;
constexpr float Log2 = 0.20000714f;
constexpr float Log3 = -0.16668057f;
constexpr float Log4 = 0.14249323f;
constexpr float Log5 = -0.12420141f;
constexpr float Log6 = 0.116769984f;
constexpr float Log7 = -0.1151461f;
constexpr float Log8 = 0.070376836f;
constexpr float SmallestNormal = 1.1754944e-38f;
// The quiet NaN the logarithm gives for negative values and −inf.
constexpr std::uint32_t LogNaNBits = 0x7fc00101;

}  // namespace exp_log
