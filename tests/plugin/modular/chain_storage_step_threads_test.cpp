#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ChainModules.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockHandoff.h"

namespace chain_storage_step_threads_test {

namespace {

constexpr std::int32_t kBlock = 48;

class ChainStorageStepThreads : public ChainFixture {
 public:
  // Blocks on a thread of their own, gap milliseconds apart, count of them.
  void RunBlocks(std::int32_t count, std::chrono::milliseconds gap) {
    std::thread audio([&] {
      const YAudioThreadScope scope;
      std::vector<float> in0(kBlock, 0.25f), in1(kBlock, 0.25f), out0(kBlock), out1(kBlock);
      float* inputs[2] = {in0.data(), in1.data()};
      float* outputs[2] = {out0.data(), out1.data()};
      for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) std::this_thread::sleep_for(gap);
        plugin.ProcessBlock(inputs, outputs, kBlock, YTransportRecord());
      }
    });
    audio.join();
  }

  // A deferrable exchange of the module's, as the interface timer's step makes one: whether it
  // ran, how, and how long the call held the thread.
  struct Outcome {
    bool taken = false;
    bool ranInBlock = false;
    double milliseconds = 0.0;
  };
  Outcome ExchangeOrDefer(ChainModule& module) {
    Outcome outcome;
    auto exchange = [&](bool inBlock) {
      outcome.ranInBlock = inBlock;
      return true;
    };
    YBlockExchangeOf<decltype(exchange)> run(exchange);
    const YDeferrableStorageStep deferrable;
    const auto start = std::chrono::steady_clock::now();
    outcome.taken = module.GetBlockExchanger().ExchangeOrDefer(run);
    outcome.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome;
  }
};

// A host that paused its blocks (they still count as running for a second) leaves a module's
// exchange untaken after a wait of the blocks' pace; the other modules' exchanges, served by the
// same container blocks, are deferred at once, not after a wait each. A block again takes the next.
TEST_F(ChainStorageStepThreads, AfterOneModulesUntakenWaitTheOthersDeferAtOnceUntilABlockComes) {
  Add(addHalf, 0, 0);
  Add(addQuarter, 0, 1);
  Add(addEighth, 0, 2);
  SetUp(2);
  ChainModule& first = *addHalf.made.back();
  // Blocks 80 ms apart: a wait for the next lasts the pace's cap, 250 ms.
  RunBlocks(3, std::chrono::milliseconds(80));
  const Outcome waited = ExchangeOrDefer(first);
  EXPECT_FALSE(waited.taken);
  EXPECT_GE(waited.milliseconds, 200.0);
  for (ChainModule* other : {addQuarter.made.back(), addEighth.made.back(), &first}) {
    const Outcome deferred = ExchangeOrDefer(*other);
    EXPECT_FALSE(deferred.taken);
    // Far below the wait: none was made.
    EXPECT_LT(deferred.milliseconds, 100.0);
  }
  // Blocks come again, fast: a module's exchange is taken at a block's start.
  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> blocks{0};
  std::thread audio([&] {
    const YAudioThreadScope scope;
    std::vector<float> in0(kBlock, 0.25f), in1(kBlock, 0.25f), out0(kBlock), out1(kBlock);
    float* inputs[2] = {in0.data(), in1.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    while (!stop.load()) {
      plugin.ProcessBlock(inputs, outputs, kBlock, YTransportRecord());
      ++blocks;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  while (blocks.load() == 0) std::this_thread::yield();
  const Outcome again = ExchangeOrDefer(*addEighth.made.back());
  stop = true;
  audio.join();
  EXPECT_TRUE(again.taken);
  EXPECT_TRUE(again.ranInBlock);
}

}  // namespace

}  // namespace chain_storage_step_threads_test
