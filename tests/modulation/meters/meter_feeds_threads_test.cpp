/*
 * One thread feeds a level meter and a history feed while the test thread reads, hides, shows and
 * redraws them. The interleaving differs between runs, so the assertions only bound the results
 * instead of naming exact values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MeterFeedFixtures.h"
#include "modulation/meters/YHistoryFeed.h"
#include "modulation/meters/YHistoryGraph.h"
#include "modulation/meters/YHistorySource.h"
#include "modulation/meters/YLevelMeterFeed.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

TEST(MeterFeedThreads, TheAudioThreadWritesLevelsWhileTheDisplayReadsThem) {
  InstalledFactory installed;
  YLevelMeterFeed level;
  level.Create(YString("In"), YString("Level"));
  YHistoryFeed history;
  history.Create(YString("History"), YString("History"));
  history.GetHistorySource()->Setup(2, 30.0);
  KeepingContainer display;
  level.AddTo(display);
  history.AddTo(display);
  auto* source = static_cast<YMeterSource*>(level.GetSource());

  std::atomic<bool> done = false;
  std::thread audio([&] {
    YAudioThreadScope scope;
    float block[64];
    for (int round = 0; round < 20000; ++round) {
      // The remainder runs from 0 to 99, so the samples lie between -1.0 and 0.98 and no true peak
      // exceeds 1.0.
      for (int k = 0; k < 64; ++k) block[k] = static_cast<float>(((round + k) % 100) - 50) / 50.0f;
      const float* channels[2] = {block, block};
      level.FeedBlock(0, block, 64);
      level.FeedConstant(1, 0.25f, 100);
      history.FeedChannels(channels, 64, 2);
    }
    done = true;
  });
  double seen = 0.0;
  int reads = 0;
  // At least ten reads happen even when the feeder finishes first.
  while (!done || reads < 10) {
    seen = std::max(seen, source->GetLevel(0) + source->GetHeld(1) + source->GetMaximum(0));
    level.SetVisible(reads % 2 == 0);
    history.GetGraph()->Update();
    ++reads;
  }
  // Joining first leaves the final reads with no writer beside them.
  audio.join();
  EXPECT_LE(source->GetMaximum(0), 1.0);
  EXPECT_GE(seen, 0.0);
  EXPECT_LE(history.GetHistorySource()->GetInput(1), 1.0);
}

}  // namespace
