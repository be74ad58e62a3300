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
  // The four-sample block table: twelve rows of four outputs, at the first 32-byte aligned
  // address of the area.
  double blockTableArea[48 + 3] = {};
  double* blockTable = nullptr;
};

// The running memory of a pair: four inputs and four outputs, newest first.
struct YFilterSectionPairState {
  double x1 = 0.0, x2 = 0.0, x3 = 0.0, x4 = 0.0;
  double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
};
