#pragma once

#include <cstdint>

// Two consecutive sections multiplied into one fourth-order section, so a cascade runs two
// sections per pass. Held inside the first of the two sections, so making it never allocates.
class YFilterSectionPair {
 public:
  YFilterSectionPair() = default;
  // The block table points into the record itself.
  YFilterSectionPair(const YFilterSectionPair&) = delete;
  YFilterSectionPair& operator=(const YFilterSectionPair&) = delete;

  // Numerator of the product, coefficients of z^0 … z^-4.
  double B0 = 0.0, B1 = 0.0, B2 = 0.0, B3 = 0.0, B4 = 0.0;
  // Negated denominator of the product: feedback of y[n−1] … y[n−4].
  double C1 = 0.0, C2 = 0.0, C3 = 0.0, C4 = 0.0;
  // Set by every combination; cleared when the block table is rebuilt.
  std::uint8_t changed = 0;
  // How the block table takes the outputs before a step (see the table).
  std::uint8_t offsetForm = 0;
  // The four-sample block table, at the first 32-byte aligned address of the area: twelve rows of
  // four outputs, what one quantity adds to y[n] … y[n+3]. Rows 4 to 7 are x[n] … x[n+3]. A pair
  // that passes little of the highest frequency, whose outputs change little from sample to
  // sample, has rows 0 to 3 for x[n−1] … x[n−4] and rows 8 to 11 for y[n−1], y[n−2] − y[n−1],
  // y[n−3] − y[n−2], y[n−4] − y[n−3]. Any other (offsetForm), whose outputs follow its inputs,
  // has rows 0 to 3 for x[n−k] and y[n−k] together and rows 8 to 11 for y[n−k] − x[n−k], k = 1 …
  // 4. Either way the large terms of the plain rows, which cancel, stay out of the sums.
  double blockTableArea[48 + 3] = {};
  double* blockTable = nullptr;
};

// The running memory of a pair: four inputs and four outputs, newest first.
struct YFilterSectionPairState {
  double x1 = 0.0, x2 = 0.0, x3 = 0.0, x4 = 0.0;
  double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
};
