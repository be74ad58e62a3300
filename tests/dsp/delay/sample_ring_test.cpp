#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "dsp/delay/YSampleRing.h"
#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

// While set, the next aligned block the vector heap asks for is refused, as an exhausted heap would.
thread_local bool refuseNextBlock = false;

}  // namespace

// The sample blocks come from the aligned form that reports failure as null; the replacement keeps
// the ordinary aligned heap behind it, so the matching release stays the library's.
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  if (refuseNextBlock) {
    refuseNextBlock = false;
    return nullptr;
  }
  try {
    return ::operator new(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

struct Shape {
  std::int32_t capacity;
  std::int32_t size;
  std::int32_t length;
  std::int32_t requested;
};

Shape ShapeOf(const YSampleRing& ring) {
  return {ring.GetCapacity(), ring.GetSize(), ring.GetLength(), ring.GetRequested()};
}

void ExpectShape(const YSampleRing& ring, Shape expected, const char* step) {
  EXPECT_EQ(ring.GetCapacity(), expected.capacity) << step;
  EXPECT_EQ(ring.GetSize(), expected.size) << step;
  EXPECT_EQ(ring.GetLength(), expected.length) << step;
  EXPECT_EQ(ring.GetRequested(), expected.requested) << step;
}

TEST(SampleRing, StartsEmptyWithoutABlock) {
  YSampleRing ring;
  ExpectShape(ring, {0, 0, 0, 0}, "new");
  EXPECT_EQ(ring.GetPosition(), 0);
  EXPECT_EQ(ring.GetSamples(), nullptr);
}

struct LengthStep {
  std::int32_t n;
  bool changed;
  Shape after;
};

struct LengthRun {
  const char* title;
  std::vector<LengthStep> steps;
};

TEST(SampleRing, SetLengthSizesTheBlockToAPowerOfTwo) {
  const LengthRun runs[] = {
      {"1000 twice", {{1000, true, {1024, 1000, 1000, 1000}}, {1000, false, {1024, 1000, 1000, 1000}}}},
      {"1024 then 600 keeps 1024", {{1024, true, {1024, 1024, 1024, 1024}}, {600, true, {1024, 600, 600, 600}}}},
      {"600 then 300 shrinks", {{600, true, {1024, 600, 600, 600}}, {300, true, {512, 300, 300, 300}}}},
      {"0", {{0, true, {1, 1, 1, 0}}}},
      {"1", {{1, true, {1, 1, 1, 1}}}},
      {"0 on a ring of 1", {{1, true, {1, 1, 1, 1}}, {0, true, {1, 1, 1, 0}}, {0, true, {1, 1, 1, 0}}}},
      {"2", {{2, true, {2, 2, 2, 2}}}},
      {"3", {{3, true, {4, 3, 3, 3}}}},
      {"negative", {{-5, true, {1, 1, 1, -5}}}},
      {"grows beyond", {{3, true, {4, 3, 3, 3}}, {4, true, {4, 4, 4, 4}}, {5, true, {8, 5, 5, 5}}}},
      {"above 2^30 refused", {{8, true, {8, 8, 8, 8}}, {YSampleRing::kLongestLength + 1, false, {8, 8, 8, 8}}}},
  };
  for (const LengthRun& run : runs) {
    YSampleRing ring;
    for (const LengthStep& step : run.steps) {
      ring.SetPosition(7);
      EXPECT_EQ(ring.SetLength(step.n), step.changed) << run.title << ", " << step.n;
      ExpectShape(ring, step.after, run.title);
      EXPECT_EQ(ring.GetPosition(), step.changed ? 0 : 7) << run.title << ", " << step.n;
      if (step.after.capacity > 0) {
        EXPECT_NE(ring.GetSamples(), nullptr) << run.title;
      }
    }
  }
}

TEST(SampleRing, SamplesSurviveEveryResizeAsFarAsTheNewBlockReaches) {
  YSampleRing ring;
  ring.SetLength(5);
  for (int i = 0; i < 8; ++i) ring.GetSamples()[i] = static_cast<float>(i + 1);
  ring.SetLength(20);  // grows to 32: all eight kept
  ASSERT_EQ(ring.GetCapacity(), 32);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ring.GetSamples()[i], static_cast<float>(i + 1)) << i;
  ring.SetLength(3);  // shrinks to 4: the first four kept
  ASSERT_EQ(ring.GetCapacity(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.GetSamples()[i], static_cast<float>(i + 1)) << i;
  // The block is 32-byte aligned, as the vector code reading it expects.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ring.GetSamples()) % 32, 0u);
}

TEST(SampleRing, AFailedAllocationRaisesAndLeavesTheRingAsItWas) {
  YSampleRing ring;
  ring.SetLength(600);
  ring.GetSamples()[0] = 3.0f;
  ring.SetPosition(9);
  const float* before = ring.GetSamples();
  const Shape kept = ShapeOf(ring);
  for (const std::int32_t n : {5000, 100}) {  // a longer block, then a shorter one
    refuseNextBlock = true;
    try {
      ring.SetLength(n);
      ADD_FAILURE() << n << " did not raise";
    } catch (const YException& e) {
      EXPECT_EQ(Printable(e.GetMessage()), "Out of memory.");
    }
    refuseNextBlock = false;
    ExpectShape(ring, kept, "after the failure");
    EXPECT_EQ(ring.GetPosition(), 9);
    EXPECT_EQ(ring.GetSamples(), before);
    EXPECT_EQ(ring.GetSamples()[0], 3.0f);
  }
  // A length the block already holds needs no new block, so it succeeds.
  refuseNextBlock = true;
  EXPECT_TRUE(ring.SetLength(700));
  refuseNextBlock = false;
  EXPECT_EQ(ring.GetCapacity(), 1024);
}

}  // namespace
