#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YSonogramLayer.h"
#include "support/AllocationCounter.h"

namespace {

// Each frame's spectrum holds its frame number, so the ring shows which frames it kept.
struct NumberedSonogram : YSonogramLayer {
  std::atomic<int> frames{0};
  void FillSpectrum(float* s) override {
    const float n = static_cast<float>(frames++);
    for (int i = 0; i < kPoints; ++i) s[i] = n;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) OnSpectrumReady(channelFed);
  }
  YAnalyzerChannel channelFed;
};

std::unique_ptr<NumberedSonogram> Make() { return std::make_unique<NumberedSonogram>(); }

}  // namespace

TEST(SonogramLayer, QueuesOnlyOnceSizedAndAtMostTheQueueLength) {
  auto s = Make();
  s->Frames(5);
  EXPECT_EQ(s->GetPendingCount(), 0) << "never sized";
  EXPECT_EQ(s->frames, 0);

  s->Resize(200);
  EXPECT_EQ(s->GetRowCount(), 200);
  for (int r = 0; r < 200; ++r) ASSERT_EQ(s->GetRow(r)[7], 0.0f);
  s->Frames(300);
  EXPECT_EQ(s->GetPendingCount(), YSonogramLayer::kMaxPending) << "the last 44 are dropped";
  EXPECT_EQ(s->frames, 256);
  EXPECT_EQ(s->TakePending(), 256);
  EXPECT_EQ(s->GetPendingCount(), 0);
  // Of frames 0 … 255, the last 200 fill the ring; the next row goes where frame 56 lies, the
  // oldest one.
  EXPECT_EQ(s->GetWriteIndex(), 56);
  for (int k = 0; k < 200; ++k) {
    const int row = (56 + k) % 200;
    ASSERT_EQ(s->GetRow(row)[0], 56.0f + k) << "row " << row;
    ASSERT_EQ(s->GetRow(row)[1023], 56.0f + k);
  }

  s->Clear();
  EXPECT_EQ(s->GetRowCount(), 0);
  EXPECT_EQ(s->GetWriteIndex(), 0);
  s->Frames(3);
  EXPECT_EQ(s->GetPendingCount(), 0) << "cleared: frames are ignored again";
  EXPECT_EQ(s->TakePending(), 0);
}

TEST(SonogramLayer, ResizingKeepsTheSurvivingRowsAndRestartsTheRing) {
  auto s = Make();
  s->Resize(200);
  s->Frames(130);
  s->TakePending();
  ASSERT_EQ(s->GetWriteIndex(), 130);
  // What each row should hold: shrinking drops the rows beyond, growing adds silent ones.
  std::vector<float> model(200, 0.0f);
  for (int r = 0; r < 130; ++r) model[r] = static_cast<float>(r);
  for (const int rows : {100, 150, 150, 60}) {
    s->Resize(rows);
    model.resize(rows, 0.0f);
    EXPECT_EQ(s->GetRowCount(), rows);
    EXPECT_EQ(s->GetWriteIndex(), 0);
    for (int r = 0; r < rows; ++r) ASSERT_EQ(s->GetRow(r)[300], model[r]) << rows << " rows, row " << r;
  }
  // Frames queued before a resize arrive after it, at the start of the new ring.
  s->Frames(2);
  s->Resize(10);
  EXPECT_EQ(s->TakePending(), 2);
  EXPECT_EQ(s->GetRow(0)[0], 130.0f);
  EXPECT_EQ(s->GetRow(1)[0], 131.0f);
  EXPECT_EQ(s->GetRow(2)[0], 2.0f) << "a surviving row";
  s->Resize(0);
  EXPECT_EQ(s->GetRowCount(), 0);
}

TEST(SonogramLayer, TheIntakeAllocatesNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto s = Make();
  s->Resize(64);
  AllocationCounter counter;
  s->Frames(300);
  EXPECT_EQ(counter.GetCount(), 0);
}

// The real analyzer feeds its sonogram from channel 0 once the GUI has sized it.
TEST(SonogramLayer, TheAnalyzerFeedsItWhenEnabled) {
  auto a = std::make_unique<YSpectrumAnalyzer>();
  a->sonogramEnabled = true;
  a->Setup(48000, true);
  a->sonogram.Resize(50);
  std::vector<float> x(24000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.5 * std::sin(0.13 * static_cast<double>(i)));
  a->FeedChannel(a->channels[0], x.data(), static_cast<int>(x.size()));
  const int taken = a->sonogram.TakePending();
  EXPECT_GT(taken, 10);
  const float* newest = a->sonogram.GetRow((a->sonogram.GetWriteIndex() + 49) % 50);
  float peak = 0.0f;
  for (int i = 0; i < 1024; ++i) peak = std::max(peak, newest[i]);
  EXPECT_GT(peak, 0.01f);
  // Switching it off frees its rows and queue.
  a->sonogramEnabled = false;
  a->ApplySettings(true);
  EXPECT_EQ(a->sonogram.GetRowCount(), 0);
}

// The feeding thread queues while the GUI thread takes, resizes and clears.
TEST(SonogramLayerThreads, FeedWhileTheGuiTakesResizesAndClears) {
  auto s = Make();
  s->Resize(32);
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    while (!done) {
      s->Frames(1);
      std::this_thread::yield();
    }
  });
  int taken = 0;
  // Until the feeder has queued a few thousand frames, or a second has passed.
  for (int i = 0; s->frames < 3000 && i < 100000; ++i) {
    taken += s->TakePending();
    if (i % 50 == 10) s->Resize(16 + i % 40);
    if (i % 97 == 3) s->Clear();
    if (i % 97 == 5) s->Resize(24);
    const int rows = s->GetRowCount();
    if (rows > 0) {
      ASSERT_GE(s->GetRow(s->GetWriteIndex() % rows)[0], 0.0f);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(10));
  }
  done = true;
  feeder.join();
  EXPECT_GT(taken, 0);
}
