#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "AdapterSurroundings.h"
#include "VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"

namespace {

constexpr vst3::ParamID kProgramID = YAudioPluginVST3Adapter::kProgramChangeID;
constexpr vst3::ParamID kBypassID = YAudioPluginVST3Adapter::kBypassID;

// A plug-in that notes each switch it takes with the value its row "Mark" holds at that moment.
class SwitchLogPlugin final : public VSTTestPlugin {
 public:
  explicit SwitchLogPlugin(const YPluginCreationInfo& info) : VSTTestPlugin(info), mark(Add("Mark")) {}
  void SetBypass(bool bypassed) override {
    log.push_back({bypassed ? "bypass on" : "bypass off", mark.GetNormalized()});
    VSTTestPlugin::SetBypass(bypassed);
  }
  void ProcessProgramChange(std::int32_t, double, std::int32_t, std::uint8_t program) override {
    log.push_back({"program " + std::to_string(program), mark.GetNormalized()});
  }
  struct Switch {
    std::string what;
    double mark;
  };
  YBoolParameter& mark;
  std::vector<Switch> log;
};

class VST3SwitchOrderThreads : public ::testing::Test, protected AdapterSurroundings {
 protected:
  VST3SwitchOrderThreads() {
    plugin = new SwitchLogPlugin(CreationInfoFor(module));
    std::unique_ptr<YAudioPlugin> owned(plugin);
    adapter = new YAudioPluginVST3Adapter(owned);
    adapter->initialize(host.AsUnknown());
    adapter->setComponentHandler(&handler);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
    adapter->setupProcessing(&setup);
    adapter->setActive(1);
    adapter->setProcessing(1);
  }
  ~VST3SwitchOrderThreads() override {
    adapter->terminate();
    EXPECT_EQ(adapter->release(), 0u);
  }

  // One block whose host sends these changes, each at the block's start, in this order.
  void Process(const std::vector<std::pair<vst3::ParamID, double>>& sent) {
    FakeParameterChanges changes;
    for (const auto& [id, value] : sent) changes.Add(id, {{0, value}});
    StereoBlock block(64);
    block.data.inputParameterChanges = &changes;
    adapter->process(&block.data);
  }

  SwitchLogPlugin* plugin = nullptr;
  YAudioPluginVST3Adapter* adapter = nullptr;
};

// Blocks that find their locks busy keep what their host sent; the first block that holds them
// takes it all in the host's order: each switch sees the points sent before it and none after.
TEST_F(VST3SwitchOrderThreads, SwitchesOfBusyBlocksLandInTheHostsOrderAmongThePoints) {
  using Block = std::vector<std::pair<vst3::ParamID, double>>;
  struct Case {
    const char* name;
    std::vector<Block> busyBlocks;
    std::vector<SwitchLogPlugin::Switch> expected;
    double lastMark;
  };
  const Case cases[] = {
      {"bypass then program, a point before and after",
       {{{0, 1.0}, {kBypassID, 1.0}, {kProgramID, 5 / 128.0}}, {{0, 0.0}}},
       {{"bypass on", 1.0}, {"program 5", 1.0}},
       0.0},
      {"program then bypass, a point between",
       {{{kProgramID, 3 / 128.0}, {0, 1.0}}, {{kBypassID, 1.0}}, {{0, 0.0}, {kProgramID, 9 / 128.0}}},
       {{"program 3", 0.0}, {"bypass on", 1.0}, {"program 9", 0.0}},
       0.0},
      {"the bypass switched back, a point last",
       {{{kBypassID, 1.0}}, {{kBypassID, 0.0}}, {{0, 1.0}}},
       {{"bypass on", 0.0}, {"bypass off", 0.0}},
       1.0},
  };
  for (const Case& c : cases) {
    Process({{0, 0.0}, {kBypassID, 0.0}});
    plugin->log.clear();
    {
      // Held on other threads, as a load holds them.
      const LockHolder table(plugin->GetParameterTableLock());
      const LockHolder settings(*plugin->GetSettingsLock());
      for (const Block& block : c.busyBlocks) Process(block);
    }
    EXPECT_TRUE(plugin->log.empty()) << c.name << ": nothing lands while the locks are busy";
    Process({});
    ASSERT_EQ(plugin->log.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(plugin->log[i].what, c.expected[i].what) << c.name << " " << i;
      EXPECT_EQ(plugin->log[i].mark, c.expected[i].mark) << c.name << " " << i;
    }
    EXPECT_EQ(plugin->mark.GetNormalized(), c.lastMark) << c.name;
  }
}

}  // namespace
