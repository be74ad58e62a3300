#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "foundation/events/YEventQueue.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "plugin/base/YAudioThreadScope.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"

namespace eq_band_parameters_threads_test {

namespace {

struct Listener : YTrackedObject {
  void On(YEqBandParameterList::BandChangeRecord&) { ++calls; }
  int calls = 0;
};

// The host ramps the bands' frequencies, gains, widths and harmonics on the audio thread while the
// GUI thread ticks the list, runs the band posts, designs the curve from the applied values and
// loads states. The audio
// thread only marks and wants posts: it never takes the global lock, so it never waits.
TEST(EqBandParametersThreads, AudioRampsMeetGuiTicksAndLoads) {
  YEqResponseView view;
  view.BandCount = 6;
  view.SetSampleRate(2, 48000.0);
  view.BandParameters.Build(view, YString());
  view.ResetBands(false);
  Listener listener;
  view.BandParameters.BandChangedEvent.AddHandler(&listener, &Listener::On);
  YXMLItem state("Graph");
  view.BandLayer.Bands.StoreFixedBands(Saving(state));

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    YAudioThreadScope scope;
    for (int block = 0; !stop.load(std::memory_order_relaxed) || block < 200; ++block) {
      const double x = (block % 50) / 49.0;
      for (std::int32_t band = 0; band < 6; ++band) {
        YEqBandParameters& set = view.BandParameters[band];
        set.Frequency.ApplyNormalized(x);
        set.Gain.ApplyNormalized(1.0 - x);
        set.Q.ApplyNormalized(x);
        set.Harmonics.ApplyNormalized(x);
        set.Semitones.ApplyNormalized(1.0 - x);
      }
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  double sum = 0.0;
  for (int tick = 0; tick < 300; ++tick) {
    view.Idle();
    GlobalEventQueue().ExecuteAll();
    for (std::int32_t band = 0; band < 6; ++band) sum += RelaxedLoad(view.BandLayer.Bands[band].AppliedY);
    view.ComputeCurve();
    if (tick % 10 == 0) {
      view.BandLayer.Bands.StoreFixedBands(Loading(state));
      view.ResetBands(false);
    }
  }
  stop = true;
  audio.join();
  view.BandParameters.Tick();
  GlobalEventQueue().ExecuteAll();
  EXPECT_GE(blocks.load(), 200);
  EXPECT_GE(listener.calls, 1);
  EXPECT_TRUE(std::isfinite(sum));
  EXPECT_GT(view.SectionCount, 0);
}

}  // namespace

}  // namespace eq_band_parameters_threads_test
