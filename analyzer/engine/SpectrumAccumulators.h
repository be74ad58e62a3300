#pragma once

#include "analyzer/engine/SpectrumAccumulator.h"

// The five kinds of accumulator, in kind order.

class YSpectrumAverage : public YSpectrumAccumulator {
 public:
  void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) override;
  bool Fits(std::int32_t frames, std::int32_t fftSize) const override;
  void Reset(bool logAveraging) override;
  void Add(const float* spectrum) override;
  void Read(float* out) override;

  // The frames the ring averages over.
  std::int32_t GetRingFrames() const { return frameCount; }

 protected:
  AlignedFloats sum;
  AlignedFloats ring;
  std::int32_t frameCount = 0;
  std::int32_t filled = 0;
  std::int32_t index = 0;
};

class YSpectrumLongTermAverage : public YSpectrumAccumulator {
 public:
  void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) override;
  bool Fits(std::int32_t frames, std::int32_t fftSize) const override;
  void Reset(bool logAveraging) override;
  void Add(const float* spectrum) override;
  void Read(float* out) override;

  // The frames averaged since the last reset; quiet frames are not counted.
  std::int64_t GetFrameCount() const { return count; }

 private:
  AlignedFloats sum;
  std::int64_t count = 0;
};

class YSpectrumDecayingPeak : public YSpectrumAccumulator {
 public:
  void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) override;
  bool Fits(std::int32_t frames, std::int32_t fftSize) const override;
  void Reset(bool logAveraging) override;
  void Add(const float* spectrum) override;
  void Read(float* out) override;

 private:
  AlignedFloats held;
  float step = 0.0f;
};

class YSpectrumPeakHold : public YSpectrumAccumulator {
 public:
  void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) override;
  bool Fits(std::int32_t frames, std::int32_t fftSize) const override;
  void Reset(bool logAveraging) override;
  void Add(const float* spectrum) override;
  void Read(float* out) override;

 private:
  AlignedFloats held;
};

class YSpectrumAveragePeak : public YSpectrumAverage {
 public:
  void Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) override;
  bool Fits(std::int32_t frames, std::int32_t fftSize) const override;
  void Reset(bool logAveraging) override;
  void Add(const float* spectrum) override;
  void Read(float* out) override;

 private:
  AlignedFloats average;
  AlignedFloats held;
};
