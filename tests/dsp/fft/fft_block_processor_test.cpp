/*
 * Streams noise through a block processor and checks the overlapping blocks it cuts, their
 * windowed form and their spectra. Block size and overlap are requests until Setup applies them;
 * from then on Process collects samples and calls OnBlock, OnWindowed and OnSpectrum for each full
 * block, keeping the overlap as the start of the next. RecordingProcessor copies what these hooks
 * receive, so runs can be compared after streaming ends.
 */
#include "dsp/fft/YFFTBlockProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/ExpectException.h"

namespace {

// Records every stage of every block.
class RecordingProcessor : public YFFTBlockProcessor {
 public:
  std::vector<std::vector<float>> blocks;
  std::vector<std::vector<float>> windowed;
  std::vector<std::vector<float>> spectra;

 protected:
  void OnBlock(std::int32_t length, const float* samples) override { blocks.emplace_back(samples, samples + length); }
  void OnWindowed(std::int32_t length, const float* samples) override {
    windowed.emplace_back(samples, samples + length);
  }
  void OnSpectrum(std::int32_t length, const float* spectrum) override {
    spectra.emplace_back(spectrum, spectrum + length);
  }
};

std::vector<float> Noise(int n) {
  std::mt19937 generator(11);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(generator);
  return x;
}

void Prepare(YFFTBlockProcessor& processor, int n, double overlap) {
  processor.SetBlockSize(n);
  processor.SetOverlapFraction(overlap);
  processor.Setup();
}

TEST(FFTBlockProcessor, ChunkSizesDoNotChangeTheBlocks) {
  const std::vector<float> signal = Noise(5000);
  RecordingProcessor whole;
  Prepare(whole, 1024, 0.75);
  whole.Process(signal.data(), static_cast<int>(signal.size()));
  // A block of 1024 with 768 samples of overlap advances by 256, so 5000 samples give 1 + 3976 /
  // 256 = 16 blocks; the remainder waits for more input.
  ASSERT_EQ(whole.blocks.size(), 1u + (5000 - 1024) / 256);
  for (const int chunk : {1, 7, 256}) {
    SCOPED_TRACE(chunk);
    RecordingProcessor pieces;
    Prepare(pieces, 1024, 0.75);
    for (std::size_t at = 0; at < signal.size(); at += chunk) {
      pieces.Process(signal.data() + at, static_cast<int>(std::min<std::size_t>(chunk, signal.size() - at)));
    }
    EXPECT_EQ(pieces.blocks, whole.blocks);
    EXPECT_EQ(pieces.windowed, whole.windowed);
    EXPECT_EQ(pieces.spectra, whole.spectra);
  }
}

// Each block is the window times the raw block, and its spectrum is the FFT of that.
TEST(FFTBlockProcessor, StagesAreTheRawTheWindowedAndTheTransformedBlock) {
  const std::vector<float> signal = Noise(600);
  RecordingProcessor processor;
  Prepare(processor, 256, 0.5);
  processor.Process(signal.data(), 600);
  ASSERT_EQ(processor.blocks.size(), 3u);
  EXPECT_EQ(processor.GetWindow().GetType(), 2);
  EXPECT_EQ(processor.GetWindow().GetLength(), 256);
  YFFT fft;
  fft.SetSize(256);
  for (std::size_t b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    const std::vector<float> raw(signal.begin() + 128 * b, signal.begin() + 128 * b + 256);
    EXPECT_EQ(processor.blocks[b], raw);
    std::vector<float> windowed(256);
    for (int i = 0; i < 256; ++i) windowed[i] = raw[i] * processor.GetWindow().GetValues()[i];
    EXPECT_EQ(processor.windowed[b], windowed);
    // Forward works in place here, so the windowed block has to be compared before this call.
    fft.Forward(windowed.data());
    EXPECT_EQ(processor.spectra[b], windowed);
  }
  // The third block ends at sample 512, so 88 new samples follow the 128 kept as overlap: 216 in
  // the buffer.
  EXPECT_EQ(processor.GetFillPosition(), 600 - 2 * 128 - 256 + 128);
}

TEST(FFTBlockProcessor, OverlapBecomesWholeSamplesBelowTheBlockSize) {
  struct Case {
    double overlap;
    int samples;
  };
  // The overlap is limited to 0 to 1023, so each block advances by at least one sample; 1.0 would
  // otherwise give 1024 and no advance. Not-a-number becomes 0.
  for (const Case& c : {Case{0.75, 768}, Case{1.0, 1023}, Case{0.0, 0}, Case{-0.5, 0}, Case{2.0, 1023},
                        Case{std::nan(""), 0}}) {
    SCOPED_TRACE(c.overlap);
    YFFTBlockProcessor processor;
    Prepare(processor, 1024, c.overlap);
    EXPECT_EQ(processor.GetOverlapSamples(), c.samples);
    EXPECT_DOUBLE_EQ(processor.GetOverlapRatio(), c.samples / 1024.0);
  }
}

TEST(FFTBlockProcessor, ResetStartsTheNextBlockFromTheNextSample) {
  const std::vector<float> signal = Noise(300);
  RecordingProcessor processor;
  Prepare(processor, 256, 0.5);
  processor.Process(signal.data(), 200);
  processor.Reset();
  EXPECT_EQ(processor.GetFillPosition(), 0);
  // Had the first 200 samples stayed, 56 more would have completed a block made partly of them.
  // Starting at 44 gives the new block a content that differs from that one.
  processor.Process(signal.data() + 44, 256);
  ASSERT_EQ(processor.blocks.size(), 1u);
  EXPECT_EQ(processor.blocks[0], std::vector<float>(signal.begin() + 44, signal.begin() + 300));
}

TEST(FFTBlockProcessor, ARefusedBlockSizeKeepsTheOldSetup) {
  RecordingProcessor processor;
  Prepare(processor, 256, 0.5);
  // The size is taken without complaint here; 1000 is not a power of two, and Setup is what
  // refuses it.
  processor.SetBlockSize(1000);
  ExpectYException([&] { processor.Setup(); }, "Invalid FFT size.");
  EXPECT_EQ(processor.GetWindow().GetLength(), 256);
  EXPECT_EQ(processor.GetOverlapSamples(), 128);
  // Streaming waits for a set-up that takes.
  const std::vector<float> signal = Noise(2000);
  processor.Process(signal.data(), 2000);
  EXPECT_TRUE(processor.blocks.empty());
  processor.SetBlockSize(512);
  processor.Setup();
  processor.Process(signal.data(), 2000);
  EXPECT_FALSE(processor.blocks.empty());
}

TEST(FFTBlockProcessor, StreamingAllocatesNothingAfterSetup) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  // The base class is used because the recording hooks would allocate for each block. The counter
  // starts after Setup and after the signal is built.
  YFFTBlockProcessor processor;
  Prepare(processor, 4096, 0.5);
  const std::vector<float> signal = Noise(20000);
  AllocationCounter counter;
  processor.Process(signal.data(), 20000);
  processor.Reset();
  processor.Process(signal.data(), 20000);
  EXPECT_EQ(counter.GetCount(), 0);
}

}  // namespace
