/*
 * Checks the multichannel level source from input samples to the history ring. Inputs of any size
 * are gathered into analysis blocks of the owner's length; a finished block sets the channel and
 * overall levels and pushes one entry at the write position. Without a usable block length or
 * ring, each input is measured directly and nothing is pushed. Further tests cover the floor
 * value, decay and hold, turning and resizing the ring, and what happens while the history lock is
 * taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "LevelSourceFixtures.h"
#include "foundation/threads/YExclusiveLock.h"

namespace {

// The history a plain loop gives: the peak of each whole analysis block, in order.
std::vector<float> ReferencePeaks(const std::vector<float>& samples, int length) {
  std::vector<float> peaks;
  // A tail shorter than length adds no peak, just as an unfinished block adds no entry. The 2048
  // samples used below give 8 peaks of 256 samples.
  for (size_t start = 0; start + length <= samples.size(); start += length) {
    float peak = 0.0f;
    for (int i = 0; i < length; ++i) peak = std::max(peak, std::fabs(samples[start + i]));
    peaks.push_back(peak);
  }
  return peaks;
}

TEST(LevelSource, AnalysisBlocksAcrossInputsMatchAPlainPeakLoop) {
  struct Case {
    const char* name;
    std::vector<int> pieces;  // repeated until the input is used up
  };
  const Case cases[] = {
      {"100 at a time", {100}},
      {"whole blocks", {256}},
      {"two blocks per input", {512}},
      {"ragged", {1, 255, 300, 7, 600}},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> samples(2048);
  for (float& sample : samples) sample = value(random) * value(random);
  const std::vector<float> expected = ReferencePeaks(samples, 256);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A ring of 64 has room for all 8 entries, so it can't wrap and the write position equals the
    // number of entries.
    LevelSourceFixture fixture(1, 0.0f, 64);
    size_t at = 0;
    for (size_t piece = 0; at < samples.size(); ++piece) {
      // The last piece is cut to what is left: at 100 a time, twenty full inputs are followed by
      // one of 48.
      const int count = std::min<int>(c.pieces[piece % c.pieces.size()], static_cast<int>(samples.size() - at));
      const float* channel = samples.data() + at;
      fixture.source.Process(&channel, count, 1);
      at += count;
    }
    std::vector<float> history;
    std::int32_t position = -1;
    ASSERT_TRUE(fixture.source.CopyHistory(history, position));
    ASSERT_EQ(position, static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<float>(history.begin(), history.begin() + position), expected);
    // Level follows the last block, while Maximum keeps the loudest of all blocks.
    EXPECT_FLOAT_EQ(fixture.source.Level(), expected.back());
    EXPECT_FLOAT_EQ(fixture.source.Maximum(), *std::max_element(expected.begin(), expected.end()));
  }
}

TEST(LevelSource, ShortInputsPushOnlyWhenTheAnalysisBlockCompletes) {
  LevelSourceFixture fixture(2);
  std::vector<float> left(100, 0.0f), right(100, 0.0f);
  left[10] = 0.25f;
  right[99] = -0.5f;
  const float* channels[] = {left.data(), right.data()};
  // Two inputs of 100 leave 200 of the 256 samples gathered. The third brings the missing 56 and
  // carries 44 over into the next block.
  fixture.source.Process(channels, 100, 2);
  fixture.source.Process(channels, 100, 2);
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  EXPECT_EQ(fixture.source.Level(), 0.0);
  fixture.source.Process(channels, 100, 2);
  EXPECT_EQ(fixture.source.GetWritePosition(), 1);
  // Samples 200..255 are in the block: right's peak at 299 is not.
  EXPECT_DOUBLE_EQ(fixture.source.ChannelLevel(0), 0.25);
  // Both peaks were already in the first input, at samples 10 and 99, and the sign of the -0.5 is
  // dropped.
  EXPECT_DOUBLE_EQ(fixture.source.ChannelLevel(1), 0.5);
  EXPECT_DOUBLE_EQ(fixture.source.Level(), 0.5);
  EXPECT_EQ(fixture.source.ChannelLevel(2), 0.0);
  EXPECT_EQ(fixture.source.ChannelLevel(-1), 0.0);
}

TEST(LevelSource, WithoutHistoryOrBlockLengthEachInputIsOneBlock) {
  struct Case {
    const char* name;
    int history;
    int blockLength;
  };
  // None of these settings can fill a block for the ring: there is no ring, the length is not
  // positive, or 4096 exceeds the 1024 samples reserved. The level must then be there after a
  // single input, with the write position still at 0.
  const Case cases[] = {
      {"no history", 0, 256},
      {"block length 0", 8, 0},
      {"negative block length", 8, -4},
      {"block longer than reserved", 8, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSourceFixture fixture(1, 0.0f, c.history);
    fixture.owner.blockLength = c.blockLength;
    std::vector<float> samples(100, 0.0f);
    samples[50] = 0.75f;
    const float* channel = samples.data();
    fixture.source.Process(&channel, 100, 1);
    EXPECT_DOUBLE_EQ(fixture.source.Level(), 0.75);
    EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  }
}

TEST(LevelSource, ChannelInputsBufferUntilTheLastChannel) {
  LevelSourceFixture fixture(2, 0.125f);
  fixture.owner.blockLength = 64;
  std::vector<float> left(64, 0.0625f);
  // The block of 64 is complete for this channel, but the entry covers both channels and so has to
  // wait for channel 1.
  fixture.source.SetChannelInput(0, left.data(), 64);
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  // The second channel has no samples: it reads the floor value.
  fixture.source.SetChannelInput(1, nullptr, 64);
  EXPECT_EQ(fixture.source.GetWritePosition(), 1);
  EXPECT_DOUBLE_EQ(fixture.source.ChannelLevel(0), 0.0625);
  EXPECT_DOUBLE_EQ(fixture.source.ChannelLevel(1), 0.125);
  // An input longer than the reserved storage is measured up to it; a channel outside is ignored.
  std::vector<float> longer(4096, 0.0f);
  // Index 2000 lies beyond the 1024 samples reserved, so this 1.0 must not reach Maximum.
  longer[2000] = 1.0f;
  fixture.source.SetChannelInput(0, longer.data(), 4096);
  fixture.source.SetChannelInput(5, longer.data(), 4096);
  fixture.source.SetChannelInput(1, longer.data(), 4096);
  EXPECT_LT(fixture.source.Maximum(), 1.0);
}

TEST(LevelSource, BlockLevelAndSetLevel) {
  LevelSourceFixture fixture(1, 0.125f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> samples;
    bool given;
    int count;
    double level;
  };
  // The level is the largest magnitude, with NaN samples passed over: nan, 0.25, nan gives 0.25
  // and a lone nan gives 0. A null pointer reads the floor of 0.125, but a count of 0 or less
  // gives 0 even though samples are there.
  const Case cases[] = {
      {{-0.5f, 0.25f}, true, 2, 0.5},
      {{nan, 0.25f, nan}, true, 3, 0.25},
      {{nan}, true, 1, 0.0},
      {{}, false, 4, 0.125},
      {{0.5f}, true, 0, 0.0},
      {{0.5f}, true, -3, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixture.source.BlockLevel(0, c.given ? c.samples.data() : nullptr, c.count), c.level);
  }
  // The level goes in as it is and comes back squared, 0.5 as 0.25. The record holds the square,
  // and Level returns its root.
  EXPECT_EQ(fixture.source.SetLevel(0.5), 0.25);
  EXPECT_EQ(fixture.source.GetOverall().GetLevelSquared(), 0.25);
  EXPECT_EQ(fixture.source.Level(), 0.5);
  EXPECT_EQ(fixture.source.Maximum(), 0.5);
  fixture.source.SetLevel(0.25);
  EXPECT_EQ(fixture.source.Maximum(), 0.5);
  fixture.source.Reset();
  EXPECT_EQ(fixture.source.Level(), 0.0);
  // Reset takes the level to 0 but the maximum to the floor, here 0.125.
  EXPECT_EQ(fixture.source.Maximum(), 0.125);
}

TEST(LevelSource, FormatValue) {
  struct Case {
    double value;
    bool unit;
    YString text;
  };
  // The number of decimals depends on the size of the result: 0.5 is -6.02 dB and keeps two, while
  // 0.05 is -26.02 dB and is written as -26.0. A level of 0 has no finite logarithm and reads
  // -inf.
  const Case cases[] = {
      {0.0, false, YString("-inf")},  {0.5, false, YString("-6.02")},   {0.05, false, YString("-26.0")},
      {1.0, false, YString("0.00")}, {0.5, true, YString("-6.02 dB")},
  };
  for (const Case& c : cases) EXPECT_EQ(YLevelSource::FormatValue(c.value, c.unit), c.text) << c.value;
}

TEST(LevelSource, TimeConstantGivesDecayAndHold) {
  struct Case {
    double timeConstant;
    double decay;
    int hold;
  };
  // Zero, negative, NaN and tiny constants switch decay and hold off. Otherwise the hold is twice
  // the constant, 10.5 giving 21, and the decay per step is exp(-10 / constant).
  const Case cases[] = {
      {0.0, 0.0, 0},
      {-5.0, 0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0.0, 0},
      {1e-10, 0.0, 0},
      {2560.0, 1.0 - YLevelRecord::kDefaultDecayComplement, 5120},
      {10.5, std::exp(-10.0 / 10.5), 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeConstant);
    FakeLevelOwner owner;
    YMultiChannelLevelSource source(owner, 0.0f);
    source.Setup(3, c.timeConstant);
    // Setup has to reach the overall record as well as the channels, so the first and last of the
    // three channels are looked at too.
    for (const YLevelRecord* record : {&source.GetOverall(), source.GetChannelRecord(0), source.GetChannelRecord(2)}) {
      EXPECT_NEAR(record->Decay, c.decay, 1e-15);
      EXPECT_NEAR(record->DecayComplement, 1.0 - c.decay, 1e-15);
      EXPECT_EQ(record->HoldLength, c.hold);
    }
  }
}

TEST(LevelSource, AlignHistoryRotatesTheNewestEntryBeforeThePosition) {
  struct Case {
    const char* name;
    int align;
    std::vector<float> history;  // expected, entries written 0..4 with write position 5
    int length;
    int position;
  };
  // Entries 0 to 4 fill slots 0 to 4, with the newest before position 5. Aligning to 2 turns the
  // ring back by 3: entry 4 moves to slot 1, and 0, 1 and 2 wrap round to slots 5, 6 and 7. An
  // alignment equal to the length already counts as beyond the ring.
  const Case cases[] = {
      {"rotate by 3", 2, {3, 4, 0, 0, 0, 0, 1, 2}, 8, 2},
      {"position kept", 5, {0, 1, 2, 3, 4, 0, 0, 0}, 8, 5},
      {"negative leaves the ring", -1, {0, 1, 2, 3, 4, 0, 0, 0}, 8, 5},
      {"beyond frees the ring", 8, {}, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSourceFixture fixture(2, 0.0f, 8);
    for (int i = 0; i < 5; ++i) {
      fixture.source.SetLevel(i);
      fixture.source.PushHistory();
    }
    ASSERT_EQ(fixture.source.GetWritePosition(), 5);
    fixture.source.AlignHistory(c.align);
    std::vector<float> history;
    std::int32_t position = -1;
    // The copy succeeds even when the ring was freed; it is then empty.
    ASSERT_TRUE(fixture.source.CopyHistory(history, position));
    EXPECT_EQ(history, c.history);
    EXPECT_EQ(fixture.source.GetHistoryLength(), c.length);
    EXPECT_EQ(position, c.position);
  }
}

TEST(LevelSource, AlignHistoryDropsAPartialBlock) {
  LevelSourceFixture fixture(1);
  std::vector<float> samples(200, 0.5f);
  const float* channel = samples.data();
  fixture.source.Process(&channel, 200, 1);
  // The 200 samples gathered so far are forgotten. If they were kept, the next 200 would complete
  // a block; as it is, 56 more are needed after them.
  fixture.source.AlignHistory(0);
  fixture.source.Process(&channel, 200, 1);
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  fixture.source.Process(&channel, 56, 1);
  EXPECT_EQ(fixture.source.GetWritePosition(), 1);
}

TEST(LevelSource, ClearHistoryAndScrollingCopies) {
  LevelSourceFixture fixture(1, 0.25f, 4);
  fixture.source.SetLevel(1.0);
  fixture.source.PushHistory();
  fixture.source.ClearHistory();
  std::vector<float> history;
  std::int32_t position = -1;
  ASSERT_TRUE(fixture.source.CopyHistory(history, position));
  // Clearing fills the ring with the floor value, not with 0, and sets the write position back to
  // 0.
  EXPECT_EQ(history, std::vector<float>(4, 0.25f));
  EXPECT_EQ(position, 0);

  // Clearing the ring left the level alone, so this push writes 1.0 into slot 0.
  fixture.source.PushHistory();
  fixture.owner.scrolls = true;
  ASSERT_TRUE(fixture.source.CopyHistory(history, position));
  // With a scrolling owner the copy reports position 0, and the real write position of 1 goes to
  // the owner instead.
  EXPECT_EQ(position, 0);
  EXPECT_EQ(fixture.owner.scrollPosition, 1);
  // A scrolling owner keeps the entries in place when the ring grows.
  fixture.source.SetHistoryLength(6);
  ASSERT_TRUE(fixture.source.CopyHistory(history, position));
  EXPECT_EQ(history, (std::vector<float>{1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST(LevelSource, ABusyHistoryLockSkipsTheEntryAndTheCopy) {
  LevelSourceFixture fixture(1, 0.0f, 4);
  YExclusiveLock lock;
  fixture.source.HistoryLock = &lock;
  fixture.owner.blockLength = 16;
  std::vector<float> samples(16, 0.5f);
  const float* channel = samples.data();
  // Process below runs on the thread that holds this lock, so it has to give up the entry instead
  // of waiting for it.
  ASSERT_TRUE(lock.Lock(true, true));
  fixture.source.Process(&channel, 16, 1);
  std::vector<float> history{9.0f};
  std::int32_t position = -1;
  EXPECT_FALSE(fixture.source.CopyHistory(history, position));
  // A failed copy leaves the caller's vector untouched, so the old contents can still be used.
  EXPECT_EQ(history, std::vector<float>{9.0f});
  lock.Unlock(true);
  // The level is measured even though its entry was skipped.
  EXPECT_EQ(fixture.source.Level(), 0.5);
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  fixture.source.Process(&channel, 16, 1);
  // The skipped entry is not made up for later: two blocks were measured, but the position is 1.
  EXPECT_EQ(fixture.source.GetWritePosition(), 1);
}

TEST(LevelSource, SetupGrowsChannelsAndKeepsReservedStorage) {
  LevelSourceFixture fixture(1);
  // Reserve is not called again after the channel count grows. A block that doesn't fit the
  // reserved storage would push nothing, so the write position of 1 further down shows that the
  // storage still holds.
  fixture.source.Setup(5, 100.0);
  fixture.source.SetHistoryLength(4);
  fixture.owner.blockLength = 32;
  std::vector<std::vector<float>> data(5, std::vector<float>(32, 0.0f));
  std::vector<const float*> channels;
  for (int i = 0; i < 5; ++i) {
    // Each channel peaks at its own sample and height, 0.1 to 0.5, so a mixed-up channel would
    // show in the levels.
    data[i][i] = 0.1f * (i + 1);
    channels.push_back(data[i].data());
  }
  // Only three channels given: the others read the floor value 0.
  fixture.source.Process(channels.data(), 32, 3);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(fixture.source.ChannelLevel(i), i < 3 ? 0.1f * (i + 1) : 0.0f) << i;
  EXPECT_EQ(fixture.source.GetWritePosition(), 1);
  EXPECT_EQ(fixture.source.GetChannelCount(), 5);
  EXPECT_FALSE(fixture.source.HasSettings());
  EXPECT_TRUE(fixture.source.OffersMaximum());
}

}  // namespace
