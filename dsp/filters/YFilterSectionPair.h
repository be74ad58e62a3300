#pragma once

#include <cstdint>
#include <mutex>

// Two consecutive sections multiplied into one fourth-order section, so a cascade runs two
// sections per pass. Owned by the first of the two sections.
class YFilterSectionPair {
 public:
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
  // Serialises the lazy rebuild of the block table by instruction-set builds that rebuild it while
  // processing, so several threads may run one pair.
  std::mutex lock;
};

// The running memory of a pair: four inputs and four outputs, newest first.
struct YFilterSectionPairState {
  double x1 = 0.0, x2 = 0.0, x3 = 0.0, x4 = 0.0;
  double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
};
