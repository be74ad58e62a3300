/*
 * Tests a low-pass FIR filter from its design to its streamed output. Most tests design the same
 * 513-tap filter, prepare its convolution, and only then read sizes or process samples. The design
 * is compared with an independent calculation in double, and the convolver is compared with the
 * taps it was given. What a stream carries from one call to the next sits in a separate state
 * object, so one filter can run several signals, and a fresh state starts a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/fir/YFIRFilter.h"

namespace fir_filter_test {

namespace {

// The oversampler's design at factor 2 for 44100 Hz: 513 taps at 88200 Hz, cutoff 0.49 × 44100.
constexpr double kBaseRate = 44100.0;
constexpr double kRate = 2.0 * kBaseRate;
constexpr double kCutoff = 0.49 * kBaseRate;

// The length of 512 comes out as 513 taps, and the transition of −1 leaves them all effective. The
// convolution is prepared last because it works from the finished taps.
void DesignOversamplerLowPass(YFIRFilter& filter) {
  filter.DesignLowPass(kCutoff, kRate, 512, -1.0, true);
  filter.PrepareConvolution();
}

// Kaiser-windowed sinc in double, written from the textbook definitions: the window
// I0(β √(1 − (2x / (n − 1))²)) / I0(β) with x the distance from the middle tap and
// β = 0.1102 (A − 8.7).
std::vector<double> ReferenceTaps(double cutoff, double rate, int length, double attenuation) {
  // For the 170 dB the taps test passes, β is 0.1102 × 161.3, about 17.78.
  const double beta = 0.1102 * (attenuation - 8.7);
  std::vector<double> taps(static_cast<std::size_t>(length));
  const int middle = length / 2;
  for (int i = 0; i < length; ++i) {
    const int k = i - middle;
    // The middle tap takes the sinc's limit, since the formula would divide zero by zero there.
    // For the oversampler's design that limit is 2 × 21609 / 88200 = 0.49.
    const double sinc =
        k == 0 ? 2.0 * cutoff / rate : std::sin(2.0 * std::numbers::pi * cutoff / rate * k) / (std::numbers::pi * k);
    // With 513 taps k runs from −256 to 256, so x runs from −1 to 1. An even length puts its first
    // tap beyond −1, where the clamp at zero below keeps the square root from giving NaN.
    const double x = static_cast<double>(k) * 2.0 / (length - 1);
    taps[static_cast<std::size_t>(i)] =
        sinc * std::cyl_bessel_i(0.0, beta * std::sqrt(std::max(0.0, 1.0 - x * x))) / std::cyl_bessel_i(0.0, beta);
  }
  return taps;
}

// The largest magnitude in dB of the response of taps, evaluated in double, from fromHz to the
// Nyquist frequency of rate.
double PeakStopBandDecibels(const std::vector<double>& taps, double rate, double fromHz) {
  double peak = 0.0;
  // From 22932 Hz to 44100 Hz this is a step of about 7 Hz. The side lobes of 513 taps at 88200 Hz
  // are about 172 Hz apart, so no peak falls between two points.
  const int points = 3000;
  for (int p = 0; p <= points; ++p) {
    const double f = fromHz + (rate / 2.0 - fromHz) * p / points;
    const double w = 2.0 * std::numbers::pi * f / rate;
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < taps.size(); ++i) sum += taps[i] * std::polar(1.0, -w * static_cast<double>(i));
    peak = std::max(peak, std::abs(sum));
  }
  return 20.0 * std::log10(peak);
}

// Runs an impulse through the filter cut into blocks of the given sizes, over total samples.
std::vector<float> ImpulseThrough(YFIRFilter& filter, const std::vector<int>& blocks, int total) {
  // total must be at least 1, because the impulse is written to the first sample.
  std::vector<float> signal(static_cast<std::size_t>(total), 0.0f);
  signal[0] = 1.0f;
  std::vector<float> output(signal.size());
  // A new state for each run keeps an earlier run's samples out of this one.
  YFIRFilterState state;
  int done = 0;
  // The sizes repeat in a cycle until total is reached, with the last block cut to fit. At least
  // one size must be positive, or the loop would never end.
  for (std::size_t b = 0; done < total; ++b) {
    const int n = std::min(blocks[b % blocks.size()], total - done);
    filter.Process(state, signal.data() + done, output.data() + done, n);
    done += n;
  }
  return output;
}

}  // namespace

TEST(FIRFilter, DesignLengths) {
  struct Row {
    int length;
    // Zero or a negative width sets no limit on the effective length.
    double transitionHz;
    int taps;
    int effective;
  };
  const Row rows[] = {
      {512, -1.0, 513, 513},
      {513, 0.0, 513, 513},
      // trunc(180 × 88200 / (1000 × 14.357…)) | 1 = 1105 does not limit 513 taps.
      {512, 1000.0, 513, 513},
      {2048, 1000.0, 2049, 1105},
      {2, -1.0, 3, 3},
      {1, -1.0, 3, 3},
      {-40, -1.0, 3, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "length " << row.length << " transition " << row.transitionHz);
    YFIRFilter filter;
    filter.DesignLowPass(kCutoff, kRate, row.length, row.transitionHz, true);
    EXPECT_EQ(filter.GetLength(), row.taps);
    EXPECT_EQ(filter.GetEffectiveLength(), row.effective);
    const float* taps = filter.GetCoefficients();
    // For 2049 taps with 1105 effective, 472 zeros stand at each end.
    const int outside = (row.taps - row.effective) / 2;
    for (int i = 0; i < outside; ++i) {
      EXPECT_EQ(taps[i], 0.0f);
      EXPECT_EQ(taps[row.taps - 1 - i], 0.0f);
    }
    // The first tap inside must not be zero, which catches an effective length reported too large.
    EXPECT_NE(taps[outside], 0.0f);
  }
}

TEST(FIRFilter, ConvolutionSizesOfTheFactorTwoDesign) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  EXPECT_EQ(filter.GetLength(), 513);
  EXPECT_EQ(filter.GetFFTSize(), 1024);
  EXPECT_EQ(filter.GetBlockDelay(), 512);
  // The delay of the block convolution plus that of the symmetric taps, whose middle is (513 − 1)
  // / 2 = 256.
  EXPECT_EQ(filter.GetLatency(), 512 + 256);
}

TEST(FIRFilter, TapsAreTheKaiserWindowedSinc) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  const std::vector<double> reference = ReferenceTaps(kCutoff, kRate, 513, 170.0);
  const float* taps = filter.GetCoefficients();
  double sum = 0.0;
  for (int i = 0; i < 513; ++i) {
    EXPECT_NEAR(taps[i], reference[static_cast<std::size_t>(i)], 1e-6) << i;
    // Exact equality, not a tolerance: mirrored taps must have the same value for the phase to be
    // linear.
    EXPECT_EQ(taps[i], taps[512 - i]) << i;
    sum += taps[i];
  }
  // Unity gain at DC, as the sinc's own sum.
  EXPECT_NEAR(sum, 1.0, 1e-6);
}

TEST(FIRFilter, StopBandOfTheTapsAndOfTheConvolver) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  const std::vector<double> taps(filter.GetCoefficients(), filter.GetCoefficients() + filter.GetLength());
  const double stopBand = 0.52 * kBaseRate;
  // The design itself reaches about −172 dB there; rounding the taps to float leaves about −154 dB.
  const double tapsPeak = PeakStopBandDecibels(taps, kRate, stopBand);
  EXPECT_LT(tapsPeak, -150.0);

  // 4096 samples hold the 512 of delay and the 1024 of the FFT block read after them.
  const std::vector<float> output = ImpulseThrough(filter, {4096}, 4096);
  const auto response = output.begin() + filter.GetBlockDelay();
  // The whole block the impulse lands in, with the FFT's rounding beyond the taps.
  const std::vector<double> convolved(response, response + filter.GetFFTSize());
  const double convolvedPeak = PeakStopBandDecibels(convolved, kRate, stopBand);
  // The bound is looser than for the taps alone, since the float FFT adds rounding noise over the
  // whole block.
  EXPECT_LT(convolvedPeak, -125.0);
  RecordProperty("TapsStopBandDecibels", std::to_string(tapsPeak));
  RecordProperty("ConvolverStopBandDecibels", std::to_string(convolvedPeak));
}

TEST(FIRFilter, AnImpulseComesOutAsTheTapsWhateverTheBlocks) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  const int total = 3 * 4096;
  const std::vector<float> whole = ImpulseThrough(filter, {4096}, total);
  const int d = filter.GetBlockDelay();
  const int len = filter.GetLength();
  const float* taps = filter.GetCoefficients();
  // Peak (1.0 at most) times the FFT's rounding.
  const float tolerance = 2e-7f;
  for (int i = 0; i < total; ++i) {
    const float expected = i >= d && i < d + len ? taps[i - d] : 0.0f;
    ASSERT_NEAR(whole[static_cast<std::size_t>(i)], expected, tolerance) << "sample " << i;
  }
  const auto peak = std::max_element(whole.begin(), whole.end());
  // The middle tap is the largest, so the peak lands at 512 + 256 = 768, the latency the filter
  // reports.
  EXPECT_EQ(peak - whole.begin(), d + (len - 1) / 2);

  // Sizes of one sample, just below, at and just above the 512-sample delay, and a mix that
  // crosses it at changing places.
  const std::vector<std::vector<int>> partitions = {{1}, {7}, {511}, {512}, {513}, {1, 7, 511, 512, 513, 4096}};
  for (const std::vector<int>& blocks : partitions) {
    SCOPED_TRACE(testing::Message() << "first block " << blocks.front() << " of " << blocks.size());
    const std::vector<float> split = ImpulseThrough(filter, blocks, total);
    // The split may not change a single value, so the transforms must cover the same samples
    // however the calls are cut.
    for (int i = 0; i < total; ++i) ASSERT_EQ(split[static_cast<std::size_t>(i)], whole[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(FIRFilter, InPlaceEqualsOutOfPlaceAndAPreparedStateNeverGrows) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  std::vector<float> signal(20000);
  for (float& s : signal) s = sample(random);

  YFIRFilterState apart;
  YFIRFilterState inPlace;
  const int maxBlock = 2048;
  filter.PrepareState(apart, maxBlock);
  filter.PrepareState(inPlace, maxBlock);
  // Read after PrepareState, so that growth during the run shows as a different length at the end.
  const int inputRing = apart.input.GetRingLength();
  const int outputRing = apart.output.GetRingLength();
  std::vector<float> out(signal.size());
  std::vector<float> buffer = signal;
  for (std::size_t done = 0; done < signal.size();) {
    // Sizes from 1 to 2048, never above what the states were prepared for.
    const int n = std::min<int>(1 + static_cast<int>(random() % maxBlock), static_cast<int>(signal.size() - done));
    filter.Process(apart, signal.data() + done, out.data() + done, n);
    filter.Process(inPlace, buffer.data() + done, buffer.data() + done, n);
    done += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(out, buffer);
  EXPECT_EQ(apart.input.GetRingLength(), inputRing);
  EXPECT_EQ(apart.output.GetRingLength(), outputRing);
}

TEST(FIRFilter, ShortCallsHandOutThePrimedZerosAndAResetPrimesAgain) {
  YFIRFilter filter;
  DesignOversamplerLowPass(filter);
  YFIRFilterState state;
  std::vector<float> ones(100, 1.0f);
  // Filled with 5 so that the zeros expected below must have been written by the filter.
  std::vector<float> out(100, 5.0f);
  for (int call = 0; call < 5; ++call) {
    filter.Process(state, ones.data(), out.data(), 100);
    for (float v : out) ASSERT_EQ(v, 0.0f) << "call " << call;
  }
  // 500 of the 512 primed zeros are out; the sixth call crosses into the filtered ones.
  filter.Process(state, ones.data(), out.data(), 100);
  // Index 11 is the last of the 12 primed zeros still waiting.
  EXPECT_EQ(out[11], 0.0f);
  // This is output 599, which sums the first 88 taps. The outermost taps are tiny, so the test
  // looks at the end of the block.
  EXPECT_NE(out[99], 0.0f);

  // 600 samples have gone in by now. The reset must drop them, or filtered ones would come out
  // instead of zeros.
  state.Reset();
  filter.Process(state, ones.data(), out.data(), 100);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(FIRFilter, AnUnpreparedFilterOutputsSilence) {
  YFIRFilter filter;
  YFIRFilterState state;
  // The buffer is input and output at once, so ones left in it would show that the filter passed
  // its input through.
  std::vector<float> samples(64, 1.0f);
  filter.Process(state, samples.data(), samples.data(), 64);
  for (float v : samples) EXPECT_EQ(v, 0.0f);

  // A rate of zero would make cutoff / rate infinite; the design must give zero taps instead of
  // NaN.
  filter.DesignLowPass(1000.0, 0.0, 31, -1.0, true);
  filter.PrepareConvolution();
  for (int i = 0; i < filter.GetLength(); ++i) EXPECT_EQ(filter.GetCoefficients()[i], 0.0f) << i;
}

}  // namespace fir_filter_test
