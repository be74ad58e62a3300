// The sample buffer's storage: owned blocks with their guard samples, views that never own, and
// the hand-over of storage from one buffer to another.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "support/AllocationCounter.h"
#include "support/ExpectException.h"

namespace {

// Checks each channel for one zero sample in front of the audio and three behind it. A buffer
// without channels passes unchecked, so callers assert the channel count first.
void ExpectGuards(const YSampleBuffer& buffer) {
  for (int channel = 0; channel < buffer.GetChannelCount(); ++channel) {
    const float* samples = buffer.GetChannel(channel);
    // The 32-byte boundary belongs to the guard, so the first real sample sits 4 bytes past it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(samples - 1) % 32, 0u);
    EXPECT_EQ(samples[-1], 0.0f);
    // The rear guards follow the current length; at length 0 they are samples 0 to 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(samples[buffer.GetLength() + i], 0.0f);
  }
}

TEST(SampleBuffer, StartsWithTheDefaults) {
  YSampleBuffer buffer;
  EXPECT_EQ(buffer.GetSampleRate(), 48000.0);
  EXPECT_EQ(buffer.GetBitsPerSample(), 32);
  EXPECT_TRUE(buffer.IsFloatSource());
  EXPECT_EQ(buffer.GetScale(), 0.0f);
  EXPECT_EQ(buffer.GetChannelCount(), 0);
  EXPECT_TRUE(buffer.OwnsStorage());
}

TEST(SampleBuffer, AllocatedChannelsAreAlignedWithZeroGuards) {
  // Zero frames must still give three readable channels with guards. With 7 frames the front guard
  // and the samples fill exactly 8 floats, or 32 bytes, so the rear guards begin on the next
  // boundary.
  for (const int frames : {0, 1, 7, 1000}) {
    YSampleBuffer buffer;
    buffer.Allocate(3, frames);
    ASSERT_EQ(buffer.GetChannelCount(), 3);
    EXPECT_EQ(buffer.GetLength(), frames);
    EXPECT_EQ(buffer.GetAllocatedFrames(), frames);
    ExpectGuards(buffer);
  }
}

TEST(SampleBuffer, AllocateWithTheSameShapeKeepsTheSamples) {
  YSampleBuffer buffer;
  buffer.Allocate(2, 16);
  float* first = buffer.GetChannel(0);
  // The mark is written through the old pointer; finding it again at the same address shows that
  // the second call neither moved nor cleared the block.
  first[5] = 0.5f;
  buffer.Allocate(2, 16);
  EXPECT_EQ(buffer.GetChannel(0), first);
  EXPECT_EQ(buffer.GetChannel(0)[5], 0.5f);
  // One frame more is another shape. From here on the old pointer is not used again, since its
  // block may be gone.
  buffer.Allocate(2, 17);
  EXPECT_EQ(buffer.GetLength(), 17);
  ExpectGuards(buffer);
}

TEST(SampleBuffer, PrepareClearsWithoutReallocatingAnUnchangedShape) {
  YSampleBuffer buffer;
  buffer.Prepare(2, 44100.0, 8, false);
  EXPECT_EQ(buffer.GetSampleRate(), 44100.0);
  float* first = buffer.GetChannel(1);
  first[3] = 1.0f;
  // The last argument asks for clearing: the block stays where it is and the 1.0 written above
  // becomes 0.
  buffer.Prepare(2, 44100.0, 8, true);
  EXPECT_EQ(buffer.GetChannel(1), first);
  EXPECT_EQ(first[3], 0.0f);
  // Only the rate differs from the call before, and it must be taken over although the shape is
  // the same.
  buffer.Prepare(2, 48000.0, 8, false);
  EXPECT_EQ(buffer.GetSampleRate(), 48000.0);
}

TEST(SampleBuffer, ClearKeepsRateBitsFlagAndName) {
  YSampleBuffer buffer;
  // The rate, bits and flag all differ from the defaults of 48000, 32 and true, so a Clear that
  // reset them would show.
  buffer.SetSampleRate(22050.0);
  buffer.SetBitsPerSample(16);
  buffer.SetFloatSource(false);
  buffer.SetName(YString("kick"));
  buffer.SetChunks(std::make_unique<YWaveChunks>());
  buffer.Allocate(1, 4);
  buffer.Clear();
  EXPECT_EQ(buffer.GetChannelCount(), 0);
  EXPECT_EQ(buffer.GetLength(), 0);
  EXPECT_EQ(buffer.GetAllocatedFrames(), 0);
  EXPECT_EQ(buffer.GetChunks(), nullptr);
  EXPECT_EQ(buffer.GetSampleRate(), 22050.0);
  EXPECT_EQ(buffer.GetBitsPerSample(), 16);
  EXPECT_FALSE(buffer.IsFloatSource());
  EXPECT_TRUE(buffer.GetName() == YString("kick"));
}

TEST(SampleBuffer, ViewsOfCallerArraysAreNeverFreed) {
  std::vector<float> left(10, 0.25f);
  std::vector<float> right(10, -0.25f);
  float* arrays[] = {left.data(), right.data()};
  {
    YSampleBuffer view;
    // The last argument is an offset into every array: 2 skipped plus 8 viewed samples use all 10
    // values.
    view.SetChannels(arrays, 2, 8, 2);
    EXPECT_FALSE(view.OwnsStorage());
    EXPECT_EQ(view.GetChannel(1), right.data() + 2);
    EXPECT_EQ(view.GetLength(), 8);
    view.Clear();
    EXPECT_TRUE(view.OwnsStorage());
    // Clear left the buffer in its owning state, so the arrays are attached again to have the
    // destructor run on a view that still holds pointers.
    view.SetChannels(arrays, 2, 8, 0);
  }
  // ASan would report a free of the vectors' storage.
  EXPECT_EQ(left[0], 0.25f);
}

TEST(SampleBuffer, ShareFromTakesTheShorterLengthAndTheOthersAllocation) {
  YSampleBuffer owner;
  owner.SetSampleRate(96000.0);
  owner.SetName(YString("pad"));
  owner.Allocate(2, 100);
  YSampleBuffer view;
  // The view covers samples 10 to 49 of the owner. Its allocated frames stay at the owner's 100,
  // neither cut to 40 nor lowered by the offset.
  view.ShareFrom(owner, 40, 10);
  EXPECT_EQ(view.GetLength(), 40);
  EXPECT_EQ(view.GetAllocatedFrames(), 100);
  EXPECT_EQ(view.GetSampleRate(), 96000.0);
  EXPECT_TRUE(view.GetName() == YString("pad"));
  EXPECT_EQ(view.GetChannel(1), owner.GetChannel(1) + 10);
  EXPECT_FALSE(view.OwnsStorage());
}

TEST(SampleBuffer, TakeOverMovesTheStorageAndKeepsTheName) {
  YSampleBuffer source;
  source.SetSampleRate(32000.0);
  source.SetBitsPerSample(24);
  source.SetFloatSource(false);
  source.Allocate(2, 50);
  source.GetChannel(0)[7] = 0.75f;
  const float* samples = source.GetChannel(0);
  YSampleBuffer target;
  target.SetName(YString("target"));
  // The target holds a block of its own beforehand, so the hand-over has to replace storage and
  // not just fill an empty buffer.
  target.Allocate(1, 5);
  target.TakeOver(source);
  // The same address proves a move without a copy; the source must then be empty, or two buffers
  // would own one block.
  EXPECT_EQ(target.GetChannel(0), samples);
  EXPECT_EQ(target.GetChannel(0)[7], 0.75f);
  EXPECT_TRUE(target.OwnsStorage());
  EXPECT_EQ(target.GetSampleRate(), 32000.0);
  EXPECT_EQ(target.GetBitsPerSample(), 24);
  EXPECT_FALSE(target.IsFloatSource());
  EXPECT_TRUE(target.GetName() == YString("target"));
  EXPECT_EQ(source.GetChannelCount(), 0);
  EXPECT_EQ(source.GetLength(), 0);
}

TEST(SampleBuffer, AnImpossibleLengthIsOutOfMemoryAndLeavesItEmpty) {
  YSampleBuffer buffer;
  buffer.Allocate(1, 4);
  // The buffer already holds a channel of 4 frames, so the checks below show that a failed
  // Allocate does not keep the old shape.
  ExpectYException([&] { buffer.Allocate(2, YSampleBuffer::kMaxFrames + 1); }, "Out of memory.");
  EXPECT_EQ(buffer.GetChannelCount(), 0);
  EXPECT_EQ(buffer.GetLength(), 0);
}

// What a buffer gives back when it goes: each owned channel block, the heap storage of its two
// pointer lists once they outgrew their two inline entries, and the kept chunks with their bytes;
// a buffer that never held audio frees nothing.
TEST(SampleBuffer, DestructionFreesExactlyWhatItHolds) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator's hook";
  // Static storage lets the lambdas below use the arrays without a capture and keeps them alive as
  // long as any view.
  static float arrays[8][4] = {};
  static float* const pointers[8] = {arrays[0], arrays[1], arrays[2], arrays[3],
                                     arrays[4], arrays[5], arrays[6], arrays[7]};
  struct Row {
    const char* name;
    std::function<void(YSampleBuffer&)> fill;
    int frees;
  };
  // Eight channels outgrow the inline entries of both lists: owned, they free 8 blocks and 2
  // lists, while the view frees the 2 lists alone.
  const Row rows[] = {
      {"never held audio", [](YSampleBuffer&) {}, 0},
      {"two owned channels", [](YSampleBuffer& buffer) { buffer.Allocate(2, 16); }, 2},
      {"eight owned channels", [](YSampleBuffer& buffer) { buffer.Allocate(8, 16); }, 8 + 2},
      {"a view of eight arrays", [](YSampleBuffer& buffer) { buffer.SetChannels(pointers, 8, 4, 0); }, 2},
      {"kept chunks: the record, its list and two chunks' bytes",
       [](YSampleBuffer& buffer) {
         // A single channel stays within the inline entries, so the sum starts with one block and
         // no list storage.
         buffer.Allocate(1, 16);
         auto chunks = std::make_unique<YWaveChunks>();
         chunks->chunks.resize(2);
         for (YBuffer& chunk : chunks->chunks) chunk.SetSize(12);
         buffer.SetChunks(std::move(chunks));
       },
       1 + 1 + 1 + 2},
  };
  for (const Row& row : rows) {
    // The optional lets the test end the buffer's life at a chosen point, inside the counter's
    // window.
    std::optional<YSampleBuffer> buffer(std::in_place);
    row.fill(*buffer);
    // Created after the fill, so that only the destructor's work is counted.
    AllocationCounter counter;
    buffer.reset();
    EXPECT_EQ(counter.GetFreeCount(), row.frees) << row.name;
    EXPECT_EQ(counter.GetCount(), 0) << row.name;
  }
}

}  // namespace
