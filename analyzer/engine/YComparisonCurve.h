#pragma once

#include <memory>

#include "analyzer/engine/YAnalysisLayout.h"

// An analyzer's comparison spectrum, kDisplayPoints values. Settings kept apart from an analyzer
// seldom hold one, so the storage is made by the first writer and reads give zeros until then.
// Once made it stays for the owner's life (a copy of an empty curve zeroes it), so a layer that
// points at it never sees it move.
class YComparisonCurve {
 public:
  static constexpr int kPoints = YAnalysisLayout::kDisplayPoints;

  YComparisonCurve() = default;
  YComparisonCurve(const YComparisonCurve& other) { *this = other; }
  // Copies the values; storage is made only for a curve that holds something other than zeros.
  YComparisonCurve& operator=(const YComparisonCurve& other);

  // The values, made zeroed when missing. Allocates: never on the audio thread.
  float* Made();
  // The values, or zeros while none were made.
  const float* Read() const;
  bool IsMade() const { return values != nullptr; }
  // Element and range access in the same two ways: writable ones make the storage.
  float& operator[](int i) { return Made()[i]; }
  const float& operator[](int i) const { return Read()[i]; }
  float* begin() { return Made(); }
  float* end() { return Made() + kPoints; }
  const float* begin() const { return Read(); }
  const float* end() const { return Read() + kPoints; }

 private:
  std::unique_ptr<float[]> values;
};
