#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "product/CreatePluginInstance.h"
#include "plugin/modular/YModularProcessor.h"
#include "product/CustomPlugin.h"
#include "support/QuietInterface.h"

namespace {

// The product as a host makes it: created, bound to an adapter, set up for stereo at 48 kHz.
class ProductChain : public ::testing::Test {
 public:
  ProductChain() {
    previous = SetMessageBoxPresenter([](const YString&) {});
    auto* made = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
    product = dynamic_cast<CustomPlugin*>(made);
    host.SetPlugin(made, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
  }
  ~ProductChain() override { SetMessageBoxPresenter(previous); }

  // A block of a sine through the host's road; the output's channel 0.
  std::vector<float> Block() {
    std::vector<float> left(kLength), right(kLength), outLeft(kLength, 9.0f), outRight(kLength, 9.0f);
    for (int i = 0; i < kLength; ++i) left[i] = right[i] = 0.25f * static_cast<float>(std::sin(0.05 * (i + phase)));
    phase += kLength;
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.ProcessAudio(inputs, outputs, kLength);
    lastInput = left;
    return outLeft;
  }

  static constexpr int kLength = 256;
  YMessageBoxPresenter previous;
  QuietInterface host;
  CustomPlugin* product = nullptr;
  std::vector<float> lastInput;
  int phase = 0;
};

TEST_F(ProductChain, EveryBlockRunsTheChainAndAChainOfNothingEnabledPassesTheAudio) {
  ASSERT_NE(product, nullptr);
  ASSERT_GT(product->GetStepCount(), 0);  // the factory chain
  std::vector<float> output;
  for (int block = 0; block < 8; ++block) output = Block();
  for (const float x : output) ASSERT_TRUE(std::isfinite(x));
  EXPECT_NE(output, lastInput);  // the chain's modules changed the signal
  for (std::int32_t i = 0; i < product->GetEntryCount(); ++i) product->GetEntry(i)->enabledValue = false;
  product->RefreshRouting();
  EXPECT_EQ(product->GetStepCount(), 0);
  for (int block = 0; block < 2; ++block) output = Block();
  EXPECT_EQ(output, lastInput);
}

}  // namespace
