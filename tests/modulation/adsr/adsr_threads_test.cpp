#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "foundation/threads/YLocker.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/adsr/ADSRFixtures.h"
#include "support/LockOrderChecker.h"

namespace {

// The envelope modulator's use of its ADSR: the block tries the plug-in lock that the ADSR builds
// under and rebuilds inside it when a parameter changed; the GUI thread commits parameters and
// rebuilds, waiting for the lock.
TEST(ADSRThreads, VoicesAdvanceWhileTheGUIRebuilds) {
  LockOrderChecker checker;
  YReadWriteLock lock;
  YADSR adsr;
  adsr.SetUp(&lock, 48000.0);
  adsr.ADSRTempoSync = 1;
  Commit(adsr, [](YADSR::Parameters& p) {
    p.Tremolo = 0.3;
    p.Smoothing = 0.2;
  });
  adsr.TremoloInDecayStage = true;
  std::atomic<bool> done{false};
  bool finite = true;

  std::thread audio([&] {
    LockOrderChecker::MarkAudioThread();
    YADSR::Voice voice;
    voice.Reset();
    for (int block = 0; !done.load() || block < 200;) {
      YTryLocker locker(&lock);
      if (!locker.IsHeld()) continue;
      ++block;
      if (adsr.Changed.exchange(false)) adsr.Update();
      adsr.SetTempo(adsr.Template, block % 50 == 0 ? 121.0 : 120.0);
      if (block % 8 == 0) adsr.Trigger(voice, 3.0);
      if (block % 8 == 5) adsr.Release(voice, 1.0, true);
      for (int i = 0; i < 4; ++i) finite = finite && std::isfinite(adsr.StepVoice(voice, 32.0));
    }
  });

  for (int change = 0; change < 300; ++change) {
    adsr.Edited.Attack = 0.001 * (change % 40 + 1);
    adsr.Edited.Sustain = 0.01 * (change % 90);
    {
      YLocker locker(&lock);
      adsr.Applied = adsr.Edited;
    }
    adsr.Changed = true;
    if (change % 3 == 0) adsr.Update();
  }
  done = true;
  audio.join();
  EXPECT_TRUE(finite);
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0);
  EXPECT_EQ(checker.GetViolations(), std::vector<std::string>{});
}

}  // namespace
