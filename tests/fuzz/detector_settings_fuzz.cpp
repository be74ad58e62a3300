// Level detector and side-chain settings come from host chunks and presets: whatever tree holds
// them, preparing and running the detector and the filter on them must be safe and keep every
// output sample finite.
#include <cmath>
#include <cstdint>

#include "modulation/modulators/YLevelDetector.h"
#include "modulation/modulators/YSideChainFilter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void Run(YXMLItem& item) {
  YLevelDetectorSettings settings;
  settings.Store(YStoreContext{0, &item});
  settings.SampleRate = 48000.0;
  YLevelDetector detector;
  detector.Prepare(settings);
  YLevelDetectorState state;
  detector.BindState(state);
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.Store(YStoreContext{0, &item}, true);
  filter.SetMaximumBlockLength(64);
  filter.SetSampleRate(48000.0);
  YSideChainChannel channel;
  filter.ResetChannel(channel);
  float block[200];
  for (int i = 0; i < 200; ++i) block[i] = static_cast<float>(std::sin(0.05 * i) * (i < 100 ? 0.9 : 0.01));
  filter.ProcessChannel(channel, block, block, 200, true);
  for (float& v : block) v *= v;
  detector.Process(state, block, 200);
  for (const float v : block) FuzzCheck(std::isfinite(v));
  FuzzCheck(detector.AttackCoefficient < 1.0 && detector.ManualReleaseCoefficient < 1.0 && detector.HoldDecay < 1.0);
  YXMLItem saved("Settings");
  settings.Store(YStoreContext{YStoreContext::kSaving, &saved});
  filter.Store(YStoreContext{YStoreContext::kSaving, &saved}, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, Run);
}
