#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedBuffer.h"

// One analysis window as a table of floats (32-byte aligned), with the type and length it was
// generated with and the sums of its values and of their squares, which analysers divide by.
class YSignalWindow {
 public:
  YSignalWindow() = default;
  YSignalWindow(const YSignalWindow&) = delete;
  YSignalWindow& operator=(const YSignalWindow&) = delete;

  // Records type and length, sizes the table (a power of two from 3 values on) and, for a length
  // of at least 1, fills it with the window shape; complement replaces the first half by
  // 1 - w[i + length / 2]. A type outside 0 to 8 raises "Unknown signal window type." after the
  // recording.
  void Generate(std::int32_t length, std::int32_t type, bool complement);
  // Generates only when the type or the length differs from the ones the table was made with.
  void Ensure(std::int32_t length, std::int32_t type, bool complement);

  const float* GetValues() const { return values.GetItems(); }
  std::int32_t GetLength() const { return values.GetCount(); }
  std::int32_t GetCapacity() const { return values.GetCapacity(); }
  std::int32_t GetType() const { return type; }
  float GetSum() const { return sum; }
  float GetSumOfSquares() const { return sumOfSquares; }
  // The stop-band attenuation in dB of the Kaiser window (type 8), set before generating it.
  double GetKaiserAttenuation() const { return kaiserAttenuation; }
  void SetKaiserAttenuation(double decibels) { kaiserAttenuation = decibels; }
  // Exchanges tables and settings with other; nothing is taken or freed.
  void Swap(YSignalWindow& other) noexcept;

 private:
  YAlignedBuffer<float> values;
  std::int32_t type = 0;
  float sum = 0.0f;
  float sumOfSquares = 0.0f;
  double kaiserAttenuation = 0.0;
};
