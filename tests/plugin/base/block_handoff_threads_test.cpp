#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/base/YBlockHandoff.h"

// The update step's exchanges of storage reach a block's start: a running block takes each one,
// runs it on its own thread and the sender goes on only after it; a block that cannot run it yet
// puts it back for the next; without blocks the sender gets it back to run itself.
namespace {

struct Exchange final : YBlockExchange {
  // Run refuses this many times before it runs.
  int refusals = 0;
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  bool ranInBlock = false;
  bool Run(bool inBlock) override {
    if (inBlock && refusals > 0) {
      --refusals;
      return false;
    }
    ranOn = std::this_thread::get_id();
    ranInBlock = inBlock;
    ++runs;
    return true;
  }
};

TEST(BlockHandoffThreads, ABlockRunsEachExchangeOnceOnItsOwnThreadBeforeTheSenderGoesOn) {
  struct Case {
    const char* what;
    int refusals;
    bool blocksRun;
    bool handedOver;
  };
  const Case cases[] = {
      {"blocks take it at once", 0, true, true},
      {"blocks put it back three times first", 3, true, true},
      {"no block runs", 0, false, false},
  };
  for (const Case& c : cases) {
    YBlockHandoff handoff;
    std::atomic<bool> running{c.blocksRun};
    std::thread::id blockThread;
    std::thread blocks([&] {
      while (running.load()) {
        handoff.RunPending();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    blockThread = blocks.get_id();
    Exchange exchange;
    exchange.refusals = c.refusals;
    const bool handed = handoff.HandOver(exchange, 200);
    running.store(false);
    blocks.join();
    EXPECT_EQ(handed, c.handedOver) << c.what;
    EXPECT_FALSE(handoff.IsPending()) << c.what << ": nothing stays pending";
    if (c.handedOver) {
      EXPECT_EQ(exchange.runs.load(), 1) << c.what;
      EXPECT_EQ(exchange.ranOn, blockThread) << c.what;
      EXPECT_TRUE(exchange.ranInBlock) << c.what;
      EXPECT_EQ(exchange.refusals, 0) << c.what;
    } else {
      EXPECT_EQ(exchange.runs.load(), 0) << c.what << ": the sender runs it itself";
    }
  }
}

// Many exchanges from two senders beside a block loop: every one runs exactly once.
TEST(BlockHandoffThreads, ExchangesFromTwoSendersEachRunOnce) {
  YBlockHandoff handoff;
  std::atomic<bool> running{true};
  std::thread blocks([&] {
    while (running.load()) {
      handoff.RunPending();
      std::this_thread::yield();
    }
  });
  std::atomic<int> total{0};
  auto send = [&] {
    for (int i = 0; i < 200; ++i) {
      Exchange exchange;
      exchange.refusals = i % 3;
      if (!handoff.HandOver(exchange, 1000)) exchange.Run(false);
      total += exchange.runs.load();
      EXPECT_EQ(exchange.runs.load(), 1);
    }
  };
  std::thread first(send);
  std::thread second(send);
  first.join();
  second.join();
  running.store(false);
  blocks.join();
  EXPECT_EQ(total.load(), 400);
}

}  // namespace
