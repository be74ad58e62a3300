/*
 * Collects samples in one buffer and, whenever it is full, windows them into a second one that the
 * FFT overwrites with the spectrum. The raw block thus survives to supply the overlap of the next
 * one. Setup must run after the block size or overlap changes; Process compares the sizes and
 * returns if they disagree.
 */
#include "dsp/fft/YFFTBlockProcessor.h"

#include <algorithm>
#include <cstring>

#include "foundation/math/Rounding.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

constexpr std::int32_t kBlackmanWindow = 2;

}  // namespace

void YFFTBlockProcessor::Setup() {
  const std::int32_t n = std::max(blockSize, 0);
  // The one step that can refuse the size comes first, so a refused size leaves everything.
  if (n != 0) fft.SetSize(n);
  // A smaller block must not leave the fill position beyond its end, or Process would compute a
  // negative amount to take.
  fillPosition = std::min(fillPosition, n);
  window.Ensure(n, kBlackmanWindow, false);
  // NaN or a huge overlap truncates to the most negative value and so to no overlap.
  const std::int32_t samples = TruncateToInt32(overlapFraction * n);
  // At most n − 1, so each block needs at least one new sample; a full overlap would keep Process
  // looping without consuming input.
  overlapSamples = std::clamp(samples, 0, std::max(n - 1, 0));
  overlapRatio = n > 0 ? static_cast<double>(overlapSamples) / n : 0.0;
  hopFraction = 1.0 - overlapFraction;
  input.SetLength(n);
  work.SetLength(n);
}

void YFFTBlockProcessor::SetupBlockSize(std::int32_t n) {
  const std::int32_t previous = blockSize;
  blockSize = n;
  try {
    Setup();
  } catch (...) {
    blockSize = previous;
    throw;
  }
}

void YFFTBlockProcessor::Reset() {
  if (blockSize == 0 || input.GetLength() != blockSize) return;
  fillPosition = 0;
  std::fill(input.GetData(), input.GetData() + blockSize, 0.0f);
  std::fill(work.GetData(), work.GetData() + blockSize, 0.0f);
}

void YFFTBlockProcessor::Process(const float* samples, int count) {
  const std::int32_t n = blockSize;
  if (n < 2 || fft.GetSize() != n || input.GetLength() != n || samples == nullptr) return;
  float* block = input.GetData();
  float* windowed = work.GetData();
  while (count > 0) {
    const int take = std::min(count, n - fillPosition);
    std::memcpy(block + fillPosition, samples, static_cast<std::size_t>(take) * sizeof(float));
    samples += take;
    count -= take;
    fillPosition += take;
    if (fillPosition < n) break;
    OnBlock(n, block);
    platform::VectorMultiply(block, window.GetValues(), windowed, n);
    OnWindowed(n, windowed);
    fft.Forward(windowed);
    OnSpectrum(n, windowed);
    // With n = 1024 and overlap 0.875, the last 896 samples move to the front and 128 new ones
    // complete the next block. Source and target can overlap, hence memmove.
    std::memmove(block, block + (n - overlapSamples), static_cast<std::size_t>(overlapSamples) * sizeof(float));
    fillPosition = overlapSamples;
  }
}
