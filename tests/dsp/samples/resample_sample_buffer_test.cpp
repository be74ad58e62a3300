// The windowed-sinc resampler against the formula evaluated directly in long double over the whole
// signal, without blocks or history: faults at block edges and in the history show up here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "dsp/samples/ResampleSampleBuffer.h"
#include "dsp/samples/YSampleBuffer.h"
#include "support/ExpectException.h"

namespace {

// The table holds 128 entries per source sample, read with linear interpolation: x = 0.808 scales
// to 103.424, so the result lies 0.424 of the way from entry 103 to 104. x must not be negative,
// as it becomes an index. Past the last entry the kernel is 0.
long double KernelAt(long double x) {
  const double* table = GetResamplingKernel();
  const long double scaled = x * 128.0L;
  const auto n = static_cast<long>(std::floor(scaled));
  if (n + 1 >= kResamplingKernelSize) return n < kResamplingKernelSize ? table[n] : 0.0L;
  const long double u = scaled - n;
  return table[n] + u * (static_cast<long double>(table[n + 1]) - table[n]);
}

std::vector<double> Direct(const std::vector<float>& s, int newLength) {
  const long n = static_cast<long>(s.size());
  const auto at = [&](long i) { return i < 0 || i >= n ? 0.0L : static_cast<long double>(s[i]); };
  // The ratio only sets the step between output positions. The kernel keeps its width when the
  // signal is shortened too.
  const double ratio = static_cast<double>(n) / newLength;
  std::vector<double> out(newLength);
  double p = 0.0;
  for (int k = 0; k < newLength; ++k, p += ratio) {
    const long i = static_cast<long>(std::floor(p));
    const long double d = p - i;
    long double sum = KernelAt(d) * at(i);
    // Sample i - j lies j + d from the position and sample i + j lies j - d from it, and both
    // distances are positive as d is below 1. For 8192 to 1000, output 1 sits at 8.192, so i = 8,
    // d = 0.192 and sample 9 is weighted by KernelAt(0.808).
    for (int j = 1; j <= 18; ++j) sum += KernelAt(j + d) * at(i - j) + KernelAt(j - d) * at(i + j);
    out[k] = static_cast<double>(sum);
  }
  return out;
}

void Fill(YSampleBuffer& buffer, const std::vector<float>& samples, int channels) {
  buffer.SetSampleRate(44100.0);
  buffer.SetBitsPerSample(16);
  buffer.Allocate(channels, static_cast<int>(samples.size()));
  for (int c = 0; c < channels; ++c) {
    // Later channels carry the signal times -0.5, so mixed-up channels or history shared between
    // them would show.
    for (std::size_t i = 0; i < samples.size(); ++i) buffer.GetChannel(c)[i] = samples[i] * (c == 0 ? 1.0f : -0.5f);
  }
}

std::vector<float> Noise(int length, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<float> s(length);
  for (float& v : s) v = unit(random);
  return s;
}

}  // namespace

TEST(ResamplingKernel, HoldsTheTellingValues) {
  const double* T = GetResamplingKernel();
  const struct {
    int x;
    double window;
    double value;
  } rows[] = {{0, 1.0, 0.83147237},         {1, 0.98716, 0.15869923},   {2, 0.94948, -0.13174369},
              {4, 0.81137, -0.05514660},   {8, 0.42133, 0.01489415},   {12, 0.12566, -0.00023365},
              {16, 0.01531, -0.00024837},  {18, 0.00254, 0.00000472}};
  // f is both the height of the sinc and its frequency scale, so the kernel is f * sinc(f * x)
  // times a window.
  const double f = 0.8314723729548406;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    const double y = f * row.x;
    // At x = 0 the quotient would be 0 / 0, so the limit 1 is used.
    const double sinc = row.x == 0 ? 1.0 : std::sin(M_PI * y) / (M_PI * y);
    // Dividing by f * sinc leaves the window alone: at x = 1 that is 0.1587 / 0.1608, about 0.987.
    // The next check scales the same tolerance back to the table value.
    EXPECT_NEAR(T[128 * row.x] / (f * sinc), row.window, 0.0011);
    EXPECT_NEAR(T[128 * row.x], row.value, 0.0011 * std::fabs(f * sinc));
  }
  // The kernel has to end near 0, or samples would enter and leave its reach with a jump.
  EXPECT_NEAR(T[kResamplingKernelSize - 1], 0.0, 1e-6);
}

TEST(ResampleSampleBuffer, MatchesTheDirectFormulaOverTheWholeSignal) {
  const struct {
    int from;
    int to;
  } rows[] = {{1000, 8192}, {8192, 1000}, {48000, 8192}, {3, 8192}, {1025, 1024}, {2048, 2049}};
  // The 3-sample source is shorter than the kernel's reach on one side, so silence beyond both
  // ends falls within a single output. The near-equal lengths make the fractional position drift
  // slowly through its range.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
    const std::vector<float> s = Noise(row.from, static_cast<unsigned>(row.from));
    YSampleBuffer buffer;
    Fill(buffer, s, 2);
    // Attached only so that the null check below can show that resampling drops the chunks.
    buffer.SetChunks(std::make_unique<YWaveChunks>());
    ResampleSampleBuffer(buffer, row.to);
    ASSERT_EQ(buffer.GetLength(), row.to);
    ASSERT_EQ(buffer.GetChannelCount(), 2);
    EXPECT_EQ(buffer.GetSampleRate(), 44100.0);
    EXPECT_EQ(buffer.GetBitsPerSample(), 16);
    EXPECT_EQ(buffer.GetChunks(), nullptr);
    const std::vector<double> expected = Direct(s, row.to);
    for (int k = 0; k < row.to; ++k) {
      ASSERT_NEAR(buffer.GetChannel(0)[k], expected[k], 1e-6) << k;
      ASSERT_NEAR(buffer.GetChannel(1)[k], -0.5 * expected[k], 1e-6) << k;
    }
  }
}

TEST(ResampleSampleBuffer, TheFirstOutputIsTheKernelOverTheFirstSamples) {
  const std::vector<float> s = Noise(1000, 5);
  YSampleBuffer buffer;
  Fill(buffer, s, 1);
  ResampleSampleBuffer(buffer, 8192);
  const double* T = GetResamplingKernel();
  double sum = 0.0;
  // Output 0 sits exactly on sample 0, so the weights are whole table entries without
  // interpolation, and the samples to its left are 0. The target length therefore has no effect on
  // this value.
  for (int j = 0; j <= 18; ++j) sum += T[128 * j] * s[j];
  EXPECT_FLOAT_EQ(buffer.GetChannel(0)[0], static_cast<float>(sum));
}

TEST(ResampleSampleBuffer, AConstantStaysWithinHalfAPercentAwayFromTheEnds) {
  for (const int to : {8192, 1000, 333}) {
    SCOPED_TRACE(to);
    YSampleBuffer buffer;
    Fill(buffer, std::vector<float>(3000, 1.0f), 1);
    ResampleSampleBuffer(buffer, to);
    const double ratio = 3000.0 / to;
    for (int k = 0; k < to; ++k) {
      const double p = k * ratio;
      // The kernel reaches 18 samples to each side, so nearer the ends it would take in the zeros
      // outside the source and the sum would drop.
      if (p < 19 || p > 3000 - 20) continue;
      ASSERT_NEAR(buffer.GetChannel(0)[k], 1.0, 0.005) << k;
    }
    // The source is 0 outside: the edges fall off.
    EXPECT_LT(buffer.GetChannel(0)[0], 0.95f);
  }
}

TEST(ResampleSampleBuffer, TheSameLengthChangesNothingAndOddLengthsAreRefusedOrEmpty) {
  YSampleBuffer buffer;
  Fill(buffer, Noise(500, 1), 1);
  buffer.SetChunks(std::make_unique<YWaveChunks>());
  const float* before = buffer.GetChannel(0);
  ResampleSampleBuffer(buffer, 500);
  // An equal pointer shows that the storage was not replaced, and the chunks stay as well, unlike
  // after a real resampling.
  EXPECT_EQ(buffer.GetChannel(0), before);
  EXPECT_NE(buffer.GetChunks(), nullptr);

  ExpectYException([&] { ResampleSampleBuffer(buffer, -1); }, "Index out of range.");
  // The exception has to come before any change, so the buffer keeps its 500 samples.
  EXPECT_EQ(buffer.GetLength(), 500);
  ResampleSampleBuffer(buffer, 0);
  EXPECT_EQ(buffer.GetLength(), 0);
  // The channel survives a length of 0, which lets the empty buffer be resampled to 40 samples
  // next.
  EXPECT_EQ(buffer.GetChannelCount(), 1);

  // An empty source resamples to silence.
  ResampleSampleBuffer(buffer, 40);
  ASSERT_EQ(buffer.GetLength(), 40);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(buffer.GetChannel(0)[k], 0.0f);
}
