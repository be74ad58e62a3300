#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "SaldreyFixture.h"
#include "foundation/events/YEventQueue.h"
#include "plugin/base/YAudioThreadScope.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"

// The host ramps the bands' gains and harmonics on the audio thread, whose blocks design the bands
// again, while the GUI thread edits bands, ticks the view and saves the state. A save made
// meanwhile writes the values the user set: the ramps move only the applied copies.
TEST(SaldreyThreads, HostRampsMeetEditsAndSaves) {
  SaldreyFixture fixture(2);
  SaldreyPlugin& plugin = *fixture.plugin;
  SaldreyBandModel& model = plugin.equalizer.model;
  for (std::int32_t i = 0; i < model.GetBandCount(); ++i) fixture.Band(i).Enabled = true;
  plugin.equalizer.MarkForUpdate();
  const std::vector<float> sine = Sine(256, 440.0, 48000.0, 0.25f);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    YAudioThreadScope scope;
    std::vector<float> left(sine), right(sine);
    std::vector<float> silence(sine.size());
    float* inputs[4] = {left.data(), right.data(), silence.data(), silence.data()};
    float* outputs[2] = {left.data(), right.data()};
    for (int block = 0; !stop.load(std::memory_order_relaxed) || block < 100; ++block) {
      const double x = (block % 40) / 39.0;
      for (std::int32_t band = 0; band < model.GetBandCount(); ++band) {
        YEqBandParameters& set = model.GetParameters(band);
        set.Gain.ApplyNormalized(x);
        set.Harmonics.ApplyNormalized(1.0 - x);
        set.Semitones.ApplyNormalized(x);
      }
      plugin.ProcessSignal(inputs, outputs, static_cast<std::int32_t>(sine.size()));
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  std::string saved;
  for (int round = 0; round < 200; ++round) {
    model.GetParameters(round % 10).Type.SetNormalized((round % 10) / 10.0);
    model.View.Idle();
    GlobalEventQueue().ExecuteAll();
    YXMLItem tree("Module");
    plugin.Store(Saving(tree));
    YXMLItem* point = tree.FindSubItem("Graph")->GetFirstSubItem();
    for (; point != nullptr; point = point->GetNext()) {
      for (const char* key : {"Y", "Harmonics.Depth", "Harmonics.Semitones"}) {
        if (StoredAttribute(*point, YString::Literal(key)) != "(absent)") saved = key;
      }
    }
  }
  stop = true;
  audio.join();
  EXPECT_GE(blocks.load(), 100);
  EXPECT_EQ(saved, "") << "a ramp reached the saved values";
}
