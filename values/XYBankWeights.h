#pragma once

#include <cstdint>

// The most bank points an XY pad places: the most banks a multiparameter holds (the multiparameter's
// update, which weighs its banks here, checks that the two agree).
constexpr std::int32_t kMaxXYBanks = 128;

// The weight exponent an XY pad uses when nothing else gives one.
constexpr double kDefaultXYRatioPower = 3.0;

// The places of count banks in the unit square, y growing downwards: the four corners for four
// banks, else points on the circle of radius 0.5 around the centre, the first of three at the top.
// count is held to 0..kMaxXYBanks; xs and ys take that many values.
void ComputeXYBankPositions(std::int32_t count, double* xs, double* ys);

// How much each of count banks contributes at the point (x, y): bilinear for four banks, else the
// inverse of the distance to each bank raised to the exponent, normalised to a sum of 1. The
// positions are written too when xs and ys are given. Allocates nothing and takes no lock, so the
// audio thread's multiparameter update may call it. The point is held to the unit square (not a
// number reads 0) and an exponent that is not finite reads kDefaultXYRatioPower, so every weight
// is finite.
void ComputeXYBankWeights(std::int32_t count, double x, double y, double exponent, double* weights,
                          double* xs = nullptr, double* ys = nullptr);

// The weights of the four banks of an XY pad at (x, y), each in 0..1: (1-y)(1-x), (1-y)x,
// (1-x)y and xy.
void XYPadWeights4(double x, double y, double weights[4]);
