/*
 * Checks an oversampler that raises blocks to a multiple of the host rate and filters them back
 * down. The oversampler holds the settings and the filter design, while a YOversamplerChannel
 * holds one channel's buffers and filter state and is sized after SetRate. Upsample fills GetUp,
 * the test copies that to GetDown in place of real processing, and Downsample turns it into host
 * samples. Normal mode uses ten filter sections and reports no latency; high quality uses an FIR
 * and reports its delay.
 */
#include "dsp/oversampling/YOversampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/AllocationCounter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double frequency, double rate, int count, double amplitude = 0.5) {
  std::vector<float> x(count);
  for (int i = 0; i < count; ++i) x[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * frequency * i / rate));
  return x;
}

double Rms(const float* x, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / count);
}

TEST(Oversampler, FactorOneDoesNothing) {
  YOversampler oversampler;
  EXPECT_EQ(oversampler.GetFactor(), 1);
  EXPECT_TRUE(oversampler.IsHighQuality());
  EXPECT_EQ(oversampler.GetSectionCount(), 10);
  // SetRate tells whether the settings changed: false here for a rate of 0, true on the next line
  // for a new rate and mode.
  EXPECT_FALSE(oversampler.SetRate(0.0, 1, true));
  EXPECT_TRUE(oversampler.SetRate(48000.0, 1, false));
  EXPECT_EQ(oversampler.GetSections()[0].b0, 0.0);  // not designed
  EXPECT_EQ(oversampler.GetLatency(), 0);
  EXPECT_EQ(oversampler.GetBlockSize(), 0);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, 64);
  const std::vector<float> input = Sine(1000.0, 48000.0, 64);
  oversampler.Upsample(channel, input.data(), 64);
  EXPECT_EQ(std::vector<float>(channel.GetUp(), channel.GetUp() + 64), input);
  std::copy(input.begin(), input.end(), channel.GetDown());
  std::vector<float> output(64);
  oversampler.Downsample(channel, output.data(), 64, false);
  EXPECT_EQ(output, input);
}

TEST(Oversampler, NormalModeIsATwentiethOrderButterworthAtTheHighRate) {
  YOversampler oversampler;
  ASSERT_TRUE(oversampler.SetRate(44100.0, 2, false));
  EXPECT_EQ(oversampler.GetBlockSize(), 1024);
  EXPECT_EQ(oversampler.GetLatency(), 0);
  const double q[10] = {6.3727474216, 2.1418287849, 1.3065629649, 0.9569404277, 0.7698845216,
                        0.6575434999, 0.5864138483, 0.5411961001, 0.5142075968, 0.5015460992};
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const YFilterSection& s = oversampler.GetSections()[k];
    EXPECT_EQ(s.type, YFilterSection::LowPass);
    EXPECT_NEAR(s.frequency, 20000.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.sampleRate, 88200.0);
    // For k = 0 this is 1 / (2 × 0.07846) ≈ 6.3727, and it falls to 0.5015 for k = 9. The table
    // above holds the same values as plain numbers, so a slip in the formula cannot go unnoticed.
    EXPECT_NEAR(s.q, 1.0 / (2.0 * std::sin((2 * k + 1) * kPi / 40)), 1e-9);
    EXPECT_NEAR(s.q, q[k], 1e-9);
  }
  EXPECT_EQ(oversampler.GetSections()[0].pairingAllowed, 1);
  // The same settings again keep the design and the channels' memory.
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, 256);
  const std::vector<float> input = Sine(1000.0, 44100.0, 256);
  oversampler.Upsample(channel, input.data(), 256);
  const double b0 = oversampler.GetSections()[3].b0;
  // The sum differs from 44100 by about one step of a double, yet it counts as the same setting,
  // so rounding noise in the rate does not bring a new design.
  EXPECT_FALSE(oversampler.SetRate(44100.0 + 1e-11, 2, false));
  EXPECT_EQ(oversampler.GetSections()[3].b0, b0);
  YOversamplerChannel fresh;
  oversampler.SizeChannel(fresh, 256);
  oversampler.Upsample(channel, input.data(), 256);
  oversampler.Upsample(fresh, input.data(), 256);
  // The used channel still carries filter state from its first block, so it must differ from a
  // fresh one given the same input. Equal buffers would mean that this state had been lost.
  EXPECT_NE(std::vector<float>(channel.GetUp(), channel.GetUp() + 512),
            std::vector<float>(fresh.GetUp(), fresh.GetUp() + 512));
  oversampler.Reset(channel);
  oversampler.Reset(fresh);
  oversampler.Upsample(channel, input.data(), 256);
  oversampler.Upsample(fresh, input.data(), 256);
  EXPECT_EQ(std::vector<float>(channel.GetUp(), channel.GetUp() + 512),
            std::vector<float>(fresh.GetUp(), fresh.GetUp() + 512));
}

TEST(Oversampler, ADirectCurrentOfOneSettlesAtOne) {
  YOversampler oversampler;
  oversampler.SetRate(48000.0, 4, false);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, 1024);
  const std::vector<float> ones(1024, 1.0f);
  oversampler.Upsample(channel, ones.data(), 1024);
  // By sample 3000 of 4096 the start of the step has died down. The level stays at 1 and is not
  // divided by the factor of 4.
  for (int i = 3000; i < 4096; ++i) ASSERT_NEAR(channel.GetUp()[i], 1.0f, 1e-4f) << i;
  // Upsample also leaves the down buffer at zero, so whatever is meant for GetDown has to be
  // written after it.
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(channel.GetDown()[i], 0.0f) << i;
}

TEST(Oversampler, ANullInputLeavesSilence) {
  YOversampler oversampler;
  oversampler.SetRate(48000.0, 2, false);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, 128);
  // Filled with 3 first, so the zeros found later must have been written by Upsample.
  std::fill(channel.GetUp(), channel.GetUp() + 256, 3.0f);
  std::fill(channel.GetDown(), channel.GetDown() + 256, 3.0f);
  oversampler.Upsample(channel, nullptr, 128);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(channel.GetUp()[i], 0.0f) << i;
    ASSERT_EQ(channel.GetDown()[i], 0.0f) << i;
  }
}

// Up and straight down again: a tone in the pass band keeps its level, and a tone between the
// host's Nyquist frequency and the high rate's is removed on the way down. The high-quality mode
// keeps the pass band flatter and removes far more; its longer filter needs more blocks to settle.
struct AliasCase {
  bool highQuality;
  // Largest deviation from 0 dB allowed either way for the 1000 Hz tone.
  double passBandDb;
  // Number of blocks of the high tone fed in all; the last of them is the one measured.
  int settlingBlocks;
  // Upper limit for what is left of the high tone, relative to its level going in: -60 dB is a
  // thousandth.
  double stopBandDb;
};

TEST(Oversampler, PassesThePassBandAndRemovesWhatWouldAlias) {
  for (const AliasCase c : {AliasCase{false, 0.05, 4, -60.0}, AliasCase{true, 0.01, 8, -120.0}}) {
    for (const int factor : {2, 4, 8}) {
      SCOPED_TRACE(testing::Message() << "high quality " << c.highQuality << ", factor " << factor);
      YOversampler oversampler;
      oversampler.SetRate(44100.0, factor, c.highQuality);
      YOversamplerChannel channel;
      oversampler.SizeChannel(channel, 1024);
      const int n = 1024 * factor;
      const std::vector<float> input = Sine(1000.0, 44100.0, 8192);
      std::vector<float> output(8192);
      for (int at = 0; at < 8192; at += 1024) {
        oversampler.Upsample(channel, input.data() + at, 1024);
        std::copy(channel.GetUp(), channel.GetUp() + n, channel.GetDown());
        oversampler.Downsample(channel, output.data() + at, 1024, false);
      }
      // Only the second half is compared, so the onset of the filters and the latency of the
      // high-quality mode lie outside it.
      const double gain = Rms(output.data() + 4096, 4096) / Rms(input.data() + 4096, 4096);
      EXPECT_NEAR(20.0 * std::log10(gain), 0.0, c.passBandDb);

      oversampler.Reset(channel);
      // 30000 Hz lies above the host's limit of 22050 Hz and below the 44100 Hz that factor 2 can
      // hold. Left in, it would fold down to 44100 - 30000 = 14100 Hz.
      const std::vector<float> high = Sine(30000.0, 44100.0 * factor, c.settlingBlocks * n, 1.0);
      for (int block = 0; block < c.settlingBlocks; ++block) {
        // This pass goes down only, so PrepareDown stands where Upsample stood in the loop above,
        // before the buffer is written.
        oversampler.PrepareDown(channel, 1024);
        std::copy(high.begin() + block * n, high.begin() + (block + 1) * n, channel.GetDown());
        // Each block overwrites the same output, which leaves the last, settled one for the
        // measurement.
        oversampler.Downsample(channel, output.data(), 1024, false);
      }
      EXPECT_LT(20.0 * std::log10(Rms(output.data(), 1024) / Rms(high.data(), n)), c.stopBandDb);
    }
  }
}

TEST(Oversampler, DownsamplingAddsWhenAskedAndCutsLongBlocks) {
  YOversampler oversampler;
  oversampler.SetRate(48000.0, 2, false);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, 64);
  // The capacity counts high-rate samples: 64 host samples × 2.
  EXPECT_EQ(channel.GetCapacity(), 128);
  const std::vector<float> input = Sine(1000.0, 48000.0, 100);
  // 100 host samples do not fit: 64 are taken.
  oversampler.Upsample(channel, input.data(), 100);
  std::copy(channel.GetUp(), channel.GetUp() + 128, channel.GetDown());
  std::vector<float> plain(100, 7.0f);
  oversampler.Downsample(channel, plain.data(), 100, false);
  // The 36 samples past the cut are written as zeros, so the 7 they held must be gone.
  for (int i = 64; i < 100; ++i) EXPECT_EQ(plain[i], 0.0f) << i;
  // Without the reset the second run would start from the state of the first and could not be
  // compared with it.
  oversampler.Reset(channel);
  oversampler.Upsample(channel, input.data(), 64);
  std::copy(channel.GetUp(), channel.GetUp() + 128, channel.GetDown());
  std::vector<float> added(64, 1.0f);
  oversampler.Downsample(channel, added.data(), 64, true);
  for (int i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(added[i], 1.0f + plain[i]) << i;
}

// Blocks, a reset and a call longer than the sized block (cut to it) allocate nothing in either
// mode once the channel is sized.
TEST(Oversampler, BlocksAllocateNothingAfterSizing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  for (const bool highQuality : {false, true}) {
    SCOPED_TRACE(highQuality ? "high quality" : "normal");
    YOversampler oversampler;
    oversampler.SetRate(48000.0, 4, highQuality);
    YOversamplerChannel channel;
    oversampler.SizeChannel(channel, oversampler.GetBlockSize());
    const std::vector<float> input = Sine(1000.0, 48000.0, 4096);
    std::vector<float> output(4096);
    AllocationCounter counter;
    for (int at = 0; at < 2048; at += 512) {
      oversampler.Upsample(channel, input.data() + at, 512);
      oversampler.PrepareDown(channel, 512);
      oversampler.Downsample(channel, output.data() + at, 512, true);
    }
    oversampler.Reset(channel);
    oversampler.Upsample(channel, input.data(), 4096);
    oversampler.Downsample(channel, output.data(), 4096, false);
    EXPECT_EQ(counter.GetCount(), 0);
  }
}

// The high-quality mode: the FIR both ways, with the latency the host must hear of.
TEST(Oversampler, HighQualityLatencyIsTheMeasuredImpulseDelay) {
  struct Row {
    double rate;
    int factor;
    int taps;
  };
  // The lengths are a power of two plus one and grow with rate × factor: 88200 Hz takes 513 taps
  // and 768000 Hz takes 4097.
  for (const Row row : {Row{44100.0, 2, 513}, Row{48000.0, 2, 513}, Row{44100.0, 4, 1025}, Row{96000.0, 8, 4097},
                        Row{8000.0, 8, 257}}) {
    SCOPED_TRACE(testing::Message() << row.rate << " × " << row.factor);
    YOversampler oversampler;
    ASSERT_TRUE(oversampler.SetRate(row.rate, row.factor, true));
    EXPECT_EQ(oversampler.GetFIR().GetLength(), row.taps);
    const int latency = oversampler.GetLatency();
    // The latency is in host samples: 3 × 512 / 2 = 768 for the first row and 3 × 256 / 8 = 96 for
    // the last. As taps - 1 is a power of two, the integer division loses nothing here.
    EXPECT_EQ(latency, 3 * (row.taps - 1) / row.factor);
    YOversamplerChannel channel;
    oversampler.SizeChannel(channel, 256);
    // Leaves room for the response on both sides of its peak. In the last row the total is 4288,
    // of which the loop fills 16 blocks or 4096 samples; the rest stays zero.
    const int total = 4096 + 2 * latency;
    std::vector<float> input(total, 0.0f);
    input[0] = 1.0f;
    std::vector<float> output(total);
    for (int at = 0; at + 256 <= total; at += 256) {
      oversampler.Upsample(channel, input.data() + at, 256);
      std::copy(channel.GetUp(), channel.GetUp() + 256 * row.factor, channel.GetDown());
      oversampler.Downsample(channel, output.data() + at, 256, false);
    }
    // Compares absolute values, so a negative peak would be found too.
    const auto peak = std::max_element(output.begin(), output.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - output.begin(), latency);
    // The two low-passes in a row pass the host band at unity: the impulse sums to 1.
    double sum = 0.0;
    for (float v : output) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-4);
  }
  YOversampler normal;
  // Going from high quality back to normal must also take back the latency.
  normal.SetRate(44100.0, 2, true);
  normal.SetRate(44100.0, 2, false);
  EXPECT_EQ(normal.GetLatency(), 0);
}


}  // namespace
