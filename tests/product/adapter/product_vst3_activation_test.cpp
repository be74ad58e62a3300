/*
 * Switches a running VST 3 instance off and on three times from a thread marked as an audio thread
 * and expects no allocation there. Blocks are processed on the test's own thread before and after
 * the switches, so the plug-in must also still give finite, non-silent output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "ProductVST3Instance.h"
#include "plugin/base/YAudioThreadScope.h"
#include "support/AllocationCounter.h"

namespace product_vst3_activation_test {

namespace {

// Ardour switches activation and processing from its process thread at the start of each export.
TEST(ProductVST3Activation, ActivationFromAnAudioThreadAllocatesNothingAndTheBlocksStillRun) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "counts only under a sanitizer";
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start(48000.0, 1024);
  StereoBlock block(1024);
  block.FillInput([](std::int32_t c, std::int32_t i) { return 0.25f * std::sin(0.03f * static_cast<float>(i) * (c + 1)); });
  kelvory.processor->process(&block.data);
  // The same rate, block size and layout: nothing to set up again.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 1024, 48000.0};
  kelvory.processor->setupProcessing(&setup);
  int allocations = -1;
  std::thread audio([&] {
    const YAudioThreadScope audioThread;
    const AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
      kelvory.processor->setProcessing(0);
      kelvory.component->setActive(0);
      kelvory.component->setActive(1);
      kelvory.processor->setProcessing(1);
    }
    allocations = counter.GetCount();
  });
  // The join puts the thread's write to allocations before the read below; the plain int has no
  // other synchronisation.
  audio.join();
  EXPECT_EQ(allocations, 0);
  kelvory.processor->process(&block.data);
  float energy = 0.0f;
  for (std::int32_t c = 0; c < 2; ++c)
    for (const float sample : block.out[c]) {
      ASSERT_TRUE(std::isfinite(sample));
      energy += sample * sample;
    }
  // A sine of amplitude 0.25 over 1024 samples holds about 0.0625 / 2 * 1024 = 32 per channel, so
  // 1.0 only rules out near silence.
  EXPECT_GT(energy, 1.0f) << "the plug-in still processes after the switches";
}

}  // namespace

}  // namespace product_vst3_activation_test
