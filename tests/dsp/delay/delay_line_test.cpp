/*
 * Runs ramps and constant blocks through a ring delay line and checks the output, the stored
 * samples, the reported lengths and the storage address. Expected values are worked out by hand or
 * taken from a second line driven another way: Process against ProcessInPlace, Write against
 * Process, SetLengthSilenced against SetLength and Clear. The line carries its history from call
 * to call, so two lines are comparable when both were given the same lengths and input.
 */
#include "dsp/delay/YDelayLine.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Neighbouring values differ by one, so a sample that is lost, repeated or shifted shows up in a
// comparison. Ramp(3, 100) gives 100, 101, 102.
std::vector<float> Ramp(int count, float first = 1.0f) {
  std::vector<float> values(count);
  for (int i = 0; i < count; ++i) values[i] = first + static_cast<float>(i);
  return values;
}

// Linearize rearranges the ring itself, hence the non-const reference. Without it the samples
// would come in storage order, which need not start with the oldest.
std::vector<float> Contents(YDelayLine& line) {
  line.Linearize();
  return {line.GetSamples(), line.GetSamples() + line.GetLength()};
}

TEST(DelayLine, DelaysByItsLengthAndKeepsTheLastInputs) {
  YDelayLine line;
  EXPECT_TRUE(line.SetLength(3));
  const std::vector<float> input = {1, 2, 3, 4, 5};
  std::vector<float> output(5);
  line.Process(input.data(), output.data(), 5);
  EXPECT_EQ(output, (std::vector<float>{0, 0, 0, 1, 2}));
  EXPECT_EQ(Contents(line), (std::vector<float>{3, 4, 5}));
}

TEST(DelayLine, ARequestOfZeroOrLessCopies) {
  for (int delay : {0, -5}) {
    YDelayLine line;
    line.SetLength(delay);
    // The ring keeps at least one slot, while the request is stored as given. A request of 1 also
    // has length 1 but delays by one sample, so the length alone does not say whether the line
    // copies.
    EXPECT_EQ(line.GetLength(), 1);
    EXPECT_EQ(line.GetRequestedDelay(), delay);
    const std::vector<float> input = Ramp(40);
    std::vector<float> output(40);
    line.Process(input.data(), output.data(), 40);
    EXPECT_EQ(output, input);
    std::vector<float> inPlace = input;
    line.ProcessInPlace(inPlace.data(), 40);
    EXPECT_EQ(inPlace, input);
  }
}

TEST(DelayLine, SetLengthReportsAChangeAndStretchesTheContent) {
  YDelayLine line;
  // A new line already has length 1, and 0 is raised to 1, so neither call changes anything.
  EXPECT_FALSE(line.SetLength(1));
  EXPECT_FALSE(line.SetLength(0));
  ASSERT_TRUE(line.SetLength(2));
  const float input[2] = {1, 2};
  float output[2];
  line.Process(input, output, 2);
  ASSERT_TRUE(line.SetLength(3));
  // The first and last samples stay and the gap is interpolated in steps of (2 − 1) / (3 − 1) =
  // 0.5.
  EXPECT_EQ(Contents(line), (std::vector<float>{1.0f, 1.5f, 2.0f}));
  EXPECT_FALSE(line.SetLength(3));

  // Shrinking stretches the other way, from the oldest sample on.
  YDelayLine longer;
  longer.SetLength(5);
  const std::vector<float> five = {0, 1, 2, 3, 4};
  std::vector<float> out(5);
  longer.Process(five.data(), out.data(), 5);
  const float two[2] = {5, 6};
  float twoOut[2];
  longer.Process(two, twoOut, 2);  // the ring is now 2, 3, 4, 5, 6 from position 2
  ASSERT_TRUE(longer.SetLength(3));
  // The shrunken content is laid out from the start of the ring, oldest first. Five samples become
  // three in steps of (5 − 1) / (3 − 1) = 2, which picks 2, 4 and 6.
  EXPECT_EQ(longer.GetPosition(), 0);
  EXPECT_EQ(Contents(longer), (std::vector<float>{2, 4, 6}));
}

TEST(DelayLine, ShrinkingKeepsTheStorageBelowTheReleaseLength) {
  YDelayLine line;
  line.SetLength(100000);
  const float* storage = line.GetSamples();
  line.SetLength(10);
  EXPECT_EQ(line.GetSamples(), storage);
  line.SetLength(5000);
  EXPECT_EQ(line.GetSamples(), storage);
}

// A silenced length change leaves the line as a stretch and a clear would: its length, request,
// capacity and output; a length that stays keeps the content either way.
TEST(DelayLine, SetLengthSilencedIsSetLengthThenClear) {
  const struct {
    int from;
    int to;
  } cases[] = {{8, 8}, {8, 21}, {21, 8}, {8, 0}, {1, 300}, {1300000, 1250000}, {1300000, 40}};
  // Thirty-seven samples wrap the rings of 8 and 21 and stop partway, at 37 mod 8 = 5 and 37 mod
  // 21 = 16, so the length change meets a ring that is not in order.
  const std::vector<float> input = Ramp(37);
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.from << " to " << each.to);
    YDelayLine stretched;
    YDelayLine silenced;
    for (YDelayLine* line : {&stretched, &silenced}) {
      line->SetLength(each.from);
      line->Write(input.data(), static_cast<int>(input.size()));
    }
    const bool changed = stretched.SetLength(each.to);
    // The clear depends on the change: for 8 to 8 the content has to survive, and the next eight
    // outputs are 30 to 37.
    if (changed) stretched.Clear();
    EXPECT_EQ(silenced.SetLengthSilenced(each.to), changed);
    EXPECT_EQ(silenced.GetLength(), stretched.GetLength());
    EXPECT_EQ(silenced.GetRequestedDelay(), stretched.GetRequestedDelay());
    EXPECT_EQ(silenced.GetCapacity(), stretched.GetCapacity());
    std::vector<float> fromStretched = input;
    std::vector<float> fromSilenced = input;
    stretched.ProcessInPlace(fromStretched.data(), static_cast<int>(input.size()));
    silenced.ProcessInPlace(fromSilenced.data(), static_cast<int>(input.size()));
    EXPECT_EQ(fromSilenced, fromStretched);
  }
}

// The line's output for a block fed in pieces of the given size, out of place or in place.
std::vector<float> Delayed(int length, const std::vector<float>& input, int chunk, bool inPlace) {
  YDelayLine line;
  line.SetLength(length);
  std::vector<float> output = input;
  for (std::size_t first = 0; first < input.size(); first += chunk) {
    const int n = static_cast<int>(std::min<std::size_t>(chunk, input.size() - first));
    if (inPlace) {
      line.ProcessInPlace(output.data() + first, n);
    } else {
      std::vector<float> out(n);
      line.Process(input.data() + first, out.data(), n);
      std::copy(out.begin(), out.end(), output.begin() + first);
    }
  }
  return output;
}

TEST(DelayLine, ProcessInPlaceEqualsProcessOverLengthsAndCounts) {
  const std::vector<float> input = Ramp(10000);
  for (int length : {1, 15, 16, 17, 127, 128, 129, 1000}) {
    // Delaying by length shifts the ramp: sample i is i + 1 − length, or 0 before the start.
    std::vector<float> expected(input.size());
    for (int i = 0; i < static_cast<int>(input.size()); ++i) expected[i] = i >= length ? input[i - length] : 0.0f;
    // With length 15 and a block of 5000 nearly all outputs come from the same block; with length
    // 1000 and blocks of 16 they come from earlier ones.
    for (int count : {1, 16, 100, 128, 129, 5000}) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", blocks of " << count);
      EXPECT_EQ(Delayed(length, input, count, false), expected);
      EXPECT_EQ(Delayed(length, input, count, true), expected);
    }
  }
}

TEST(DelayLine, ProcessForwardsToProcessInPlaceForTheSameBuffer) {
  YDelayLine line;
  line.SetLength(4);
  std::vector<float> samples = Ramp(6);
  line.Process(samples.data(), samples.data(), 6);
  EXPECT_EQ(samples, (std::vector<float>{0, 0, 0, 0, 1, 2}));
}

TEST(DelayLine, LengthChangesWhileRunningKeepTheSignalGoing) {
  std::mt19937 random(5);
  YDelayLine line;
  std::vector<float> block(300, 1.0f);
  for (int round = 0; round < 50; ++round) {
    line.SetLength(static_cast<int>(random() % 2000));
    line.ProcessInPlace(block.data(), 300);
    // The block now holds delayed output, which can include zeros from the fresh line, so it is
    // refilled before going in again.
    std::fill(block.begin(), block.end(), 1.0f);
  }
  // A constant signal stays constant once the line is full of it, whatever the stretching did.
  line.SetLength(700);
  for (int round = 0; round < 4; ++round) line.ProcessInPlace(block.data(), 300);
  line.ProcessInPlace(block.data(), 300);
  for (float y : block) EXPECT_EQ(y, 1.0f);
}

}  // namespace

TEST(DelayLine, WriteLeavesTheRingAsProcessDoesAndClearSilences) {
  for (int length : {1, 5, 64}) {
    for (int count : {1, 4, 5, 6, 130}) {
      YDelayLine written;
      YDelayLine processed;
      written.SetLength(length);
      processed.SetLength(length);
      std::vector<float> sink(static_cast<std::size_t>(count));
      for (int block = 0; block < 3; ++block) {
        // The start moves by 100 per block so that the blocks differ. They also begin at different
        // ring positions: length 5 with count 4 starts at 0, 4 and 3.
        const std::vector<float> input = Ramp(count, static_cast<float>(100 * block));
        written.Write(input.data(), count);
        processed.Process(input.data(), sink.data(), count);
      }
      EXPECT_EQ(Contents(written), Contents(processed)) << length << " " << count;
    }
  }
  YDelayLine line;
  line.SetLength(4);
  const std::vector<float> input = Ramp(6);
  line.Write(input.data(), 6);
  line.Clear();
  EXPECT_EQ(Contents(line), (std::vector<float>(4, 0.0f)));
  EXPECT_EQ(line.GetLength(), 4);
}
