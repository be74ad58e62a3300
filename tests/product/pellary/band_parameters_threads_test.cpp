#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HostRows.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/system/YLibraryGlobals.h"
#include "plugin/base/YAudioThreadScope.h"

namespace band_parameters_threads_test {

namespace {

struct ChangeCounter : YTrackedObject {
  void OnChanged(PellaryResponseView::ViewRecord&) { calls.fetch_add(1); }
  std::atomic<int> calls{0};
};

// The host automates two band parameters on the audio thread while the editor edits a third and
// drains the GUI queue: every change reaches the flag, the posts never pile up, and the audio
// thread never waits for the global lock.
TEST(PellaryBandParametersThreads, AudioAndEditorChangesMeetInTheFlagAndOnePendingPost) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  {
    auto plugin = MakeBoundModule();
    PellaryPlugin::BandSet& set = plugin->bandSet;
    PellaryBandParameterSet& s = *set.bandParameters.Sets[1];
    ChangeCounter counter;
    set.ChangedEvent.AddHandler(&counter, &ChangeCounter::OnChanged);
    std::atomic<int> redesigns{0};
    std::thread audio([&] {
      YAudioThreadScope scope;
      for (int i = 0; i < 4000; ++i) {
        s.gain.ApplyNormalized((i % 97) / 96.0);
        s.dynamics.ApplyNormalized((i % 89) / 88.0);
        if (set.Changed.exchange(false)) redesigns.fetch_add(1);
      }
    });
    for (int i = 0; i < 2000; ++i) {
      s.frequency.SetNormalized((i % 83) / 82.0);
      EXPECT_LE(set.ChangedEvent.GetPendingCount(), 1);
      if (i % 50 == 0) GlobalEventQueue().ExecuteAll();
    }
    audio.join();
    GlobalEventQueue().ExecuteAll();
    EXPECT_GT(redesigns.load(), 0);
    EXPECT_GE(counter.calls.load(), 1);
    EXPECT_EQ(set.ChangedEvent.GetPendingCount(), 0);
  }
  globals.Stop();
}

}  // namespace

}  // namespace band_parameters_threads_test
