#pragma once

// The constants of the vector sine and cosine, shared by every instruction-set build that
// evaluates them: data only, so no build instantiates another build's code.
namespace sine_cosine {

// Octants per radian, 4 / pi.
constexpr float OctantsPerRadian = 1.2732395f;
// pi / 4 in three parts, the first two exact in few bits, so that y·part is exact for the octant
// counts in range.
constexpr float QuarterPiHigh = 0.78515625f;
constexpr float QuarterPiMiddle = 0.00024187565f;
constexpr float QuarterPiLow = 3.774895e-08f;
// sin r = r + r³·(S0 + S1·r² + S2·r⁴) on [−pi/4, pi/4].
constexpr float Sine0 = -0.16666655f;
constexpr float Sine1 = 0.008332161f;
constexpr float Sine2 = -0.00019515296f;
// cos r = 1 − r²/2 + r⁴·(C0 + C1·r² + C2·r⁴).
constexpr float Cosine0 = 0.041666646f;
constexpr float Cosine1 = -0.0013887316f;
constexpr float Cosine2 = 2.4433157e-05f;

}  // namespace sine_cosine
