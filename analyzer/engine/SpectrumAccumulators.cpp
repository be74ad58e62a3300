/*
 * Condenses a stream of spectra into one running spectrum: a moving or long-term average, a
 * decaying or held peak, or the peak of the moving average. Configure sizes the storage and must
 * come before Add; Add folds in one frame and Read writes the current result without changing it.
 * Configure keeps the collected data when the sizes have not changed, and Reset clears it while
 * keeping the storage. The average peak builds on the moving average and feeds its output into a
 * held maximum.
 */
#include "analyzer/engine/SpectrumAccumulators.h"

#include <algorithm>
#include <cstring>

#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

// ln 1e-4: a frame whose loudest bin is below this is silence to the long-term average.
constexpr float kLongTermThreshold = -9.210340372f;

// Sizes a to n values set to value when the bin count changed; returns whether it did.
bool SizeTo(AlignedFloats& a, std::int32_t n, float value) {
  // A matching length leaves the contents alone, so callers that need a fresh fill set the length
  // to 0 first.
  if (a.GetLength() == n && a.GetData() != nullptr) return false;
  a.SetLength(n);
  platform::VectorSet(value, a.GetData(), n);
  return true;
}

// The most values a moving average's ring holds (64 MiB): a stored averaging time at a large FFT
// size would otherwise ask for gigabytes. Shorter rings average over fewer frames.
constexpr std::int64_t kMaxRingValues = std::int64_t{1} << 24;

std::int32_t RingFrames(std::int32_t frames, std::int32_t bins) {
  // At 32768 bins the ring holds at most 512 frames. The inner maximum avoids dividing by 0 when
  // there are no bins, and the outer one leaves room for at least one frame.
  const std::int64_t most = std::max<std::int64_t>(kMaxRingValues / std::max(bins, 1), 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(frames, 1, most));
}

void Fill(AlignedFloats& a, float value) {
  if (a.GetLength() > 0) platform::VectorSet(value, a.GetData(), a.GetLength());
}

void Copy(const AlignedFloats& a, float* out) {
  if (a.GetLength() > 0) platform::VectorCopy(a.GetData(), out, a.GetLength());
}

void MaxInPlace(float* held, const float* value, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) held[i] = std::max(held[i], value[i]);
}

}  // namespace

// The caller owns the returned object.
YSpectrumAccumulator* CreateSpectrumAccumulator(std::int32_t kind) {
  switch (kind) {
    case 1:
      return new YSpectrumLongTermAverage;
    case 2:
      return new YSpectrumDecayingPeak;
    case 3:
      return new YSpectrumPeakHold;
    case 4:
      return new YSpectrumAveragePeak;
    default:
      return new YSpectrumAverage;
  }
}

void YSpectrumAverage::Configure(std::int32_t frames, std::int32_t fftSize, double) {
  const std::int32_t n = std::max(fftSize / 2, 0);
  frames = RingFrames(frames, n);
  // Returning here preserves the running average when nothing has changed. The frame count
  // compared is the limited one, so a repeated request above the limit also matches.
  if (n == bins && frames == frameCount && sum.GetData() != nullptr) return;
  bins = n;
  frameCount = frames;
  // Forces SizeTo to refill the sum even when only the frame count changed; otherwise old frames
  // would stay in the sum after the ring is cleared.
  sum.SetLength(0);
  SizeTo(sum, n, 0.0f);
  ring.SetLength(0);
  ring.SetLength(static_cast<int>(static_cast<std::int64_t>(n) * frames));
  Fill(ring, 0.0f);
  filled = 0;
  index = 0;
}

bool YSpectrumAverage::Fits(std::int32_t frames, std::int32_t fftSize) const {
  const std::int32_t n = std::max(fftSize / 2, 0);
  // Applies the same limit as Configure, so the two agree on when the storage is kept.
  return n == bins && RingFrames(frames, n) == frameCount && sum.GetData() != nullptr;
}

void YSpectrumAverage::Reset(bool) {
  Fill(sum, 0.0f);
  Fill(ring, 0.0f);
  filled = 0;
  index = 0;
}

void YSpectrumAverage::Add(const float* spectrum) {
  if (frameCount < 1 || bins < 1) return;
  float* s = sum.GetData();
  float* slot = ring.GetData() + static_cast<std::int64_t>(index) * bins;
  // Keeps the sum equal to the total of the ring's slots: the oldest frame leaves as the new one
  // enters, without adding up the whole ring. Slots not yet used hold 0 and subtract nothing. The
  // slot must be overwritten only afterwards, since its old values are needed here.
  for (std::int32_t i = 0; i < bins; ++i) s[i] = s[i] - slot[i] + spectrum[i];
  std::memcpy(slot, spectrum, sizeof(float) * static_cast<std::size_t>(bins));
  index = (index + 1) % frameCount;
  filled = std::min(filled + 1, frameCount);
}

void YSpectrumAverage::Read(float* out) {
  if (bins < 1) return;
  if (filled < 1) {
    platform::VectorSet(kEmptyValue, out, bins);
    return;
  }
  platform::VectorCopy(sum.GetData(), out, bins);
  // Divides by the frames received, not by the ring size, so after 2 of 8 frames the result is
  // already the mean of those 2.
  platform::VectorMultiplyConstantInPlace(1.0f / static_cast<float>(filled), out, bins);
}

void YSpectrumLongTermAverage::Configure(std::int32_t, std::int32_t fftSize, double) {
  const std::int32_t n = std::max(fftSize / 2, 0);
  // The frame count plays no part here, so changing it does not restart the average.
  if (n == bins && sum.GetData() != nullptr) return;
  bins = n;
  sum.SetLength(0);
  SizeTo(sum, n, 0.0f);
  count = 0;
}

bool YSpectrumLongTermAverage::Fits(std::int32_t, std::int32_t fftSize) const {
  return std::max(fftSize / 2, 0) == bins && sum.GetData() != nullptr;
}

void YSpectrumLongTermAverage::Reset(bool) {
  Fill(sum, 0.0f);
  count = 0;
}

void YSpectrumLongTermAverage::Add(const float* spectrum) {
  if (bins < 1) return;
  float loudest = 0.0f;
  platform::VectorMax(spectrum, bins, &loudest);
  // A skipped frame does not raise the count either, so pauses do not pull the average down. The
  // negated test also rejects a loudest value that is not a number.
  if (!(loudest >= kLongTermThreshold)) return;
  float* s = sum.GetData();
  for (std::int32_t i = 0; i < bins; ++i) s[i] += spectrum[i];
  ++count;
}

void YSpectrumLongTermAverage::Read(float* out) {
  if (bins < 1) return;
  if (count < 1) {
    platform::VectorSet(kEmptyValue, out, bins);
    return;
  }
  const float* s = sum.GetData();
  const float c = static_cast<float>(count);
  for (std::int32_t i = 0; i < bins; ++i) out[i] = s[i] / c;
}

void YSpectrumDecayingPeak::Configure(std::int32_t, std::int32_t fftSize, double framesPerSecond) {
  const std::int32_t n = std::max(fftSize / 2, 0);
  // Only a new bin count discards the held values; a new frame rate just changes the step below.
  if (n != bins || held.GetData() == nullptr) {
    bins = n;
    held.SetLength(0);
    SizeTo(held, n, kFloor);
  }
  // The peak falls by 1 per second whatever the frame rate: at 50 frames per second the step is
  // -0.02. Without a positive rate it does not fall.
  step = framesPerSecond > 0.0 ? static_cast<float>(-1.0 / framesPerSecond) : 0.0f;
}

bool YSpectrumDecayingPeak::Fits(std::int32_t, std::int32_t fftSize) const {
  return std::max(fftSize / 2, 0) == bins && held.GetData() != nullptr;
}

void YSpectrumDecayingPeak::Reset(bool) { Fill(held, kFloor); }

void YSpectrumDecayingPeak::Add(const float* spectrum) {
  float* h = held.GetData();
  // The held value falls first and is then compared: -2 with step -0.02 becomes -2.02 unless the
  // new frame is louder.
  for (std::int32_t i = 0; i < bins; ++i) h[i] = std::max(h[i] + step, spectrum[i]);
}

void YSpectrumDecayingPeak::Read(float* out) { Copy(held, out); }

void YSpectrumPeakHold::Configure(std::int32_t, std::int32_t fftSize, double) {
  const std::int32_t n = std::max(fftSize / 2, 0);
  if (n == bins && held.GetData() != nullptr) return;
  bins = n;
  held.SetLength(0);
  SizeTo(held, n, kFloor);
}

bool YSpectrumPeakHold::Fits(std::int32_t, std::int32_t fftSize) const {
  return std::max(fftSize / 2, 0) == bins && held.GetData() != nullptr;
}

void YSpectrumPeakHold::Reset(bool) { Fill(held, kFloor); }

// Nothing lowers a held value except Reset or a new bin count.
void YSpectrumPeakHold::Add(const float* spectrum) { MaxInPlace(held.GetData(), spectrum, bins); }

void YSpectrumPeakHold::Read(float* out) { Copy(held, out); }

void YSpectrumAveragePeak::Configure(std::int32_t frames, std::int32_t fftSize, double framesPerSecond) {
  // Must run first, because it sets the bin count that the sizes below depend on.
  YSpectrumAverage::Configure(frames, fftSize, framesPerSecond);
  // A changed frame count alone restarts the average but keeps the held peaks.
  if (held.GetLength() == bins && held.GetData() != nullptr) return;
  held.SetLength(0);
  SizeTo(held, bins, kFloor);
  average.SetLength(0);
  SizeTo(average, bins, 0.0f);
}

bool YSpectrumAveragePeak::Fits(std::int32_t frames, std::int32_t fftSize) const {
  return YSpectrumAverage::Fits(frames, fftSize) && held.GetLength() == bins && held.GetData() != nullptr &&
         average.GetLength() == bins;
}

void YSpectrumAveragePeak::Reset(bool logAveraging) {
  YSpectrumAverage::Reset(logAveraging);
  // The average buffer needs no clearing, because Add overwrites it before using it.
  Fill(held, kFloor);
}

void YSpectrumAveragePeak::Add(const float* spectrum) {
  if (bins < 1) return;
  YSpectrumAverage::Add(spectrum);
  // The base version is named explicitly because this class's own Read returns the held peaks.
  // Holding the maximum of the average, not of the raw frame, keeps a single loud frame from
  // setting the peak by itself once the ring has filled with several frames.
  YSpectrumAverage::Read(average.GetData());
  MaxInPlace(held.GetData(), average.GetData(), bins);
}

void YSpectrumAveragePeak::Read(float* out) { Copy(held, out); }
