#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "modulation/arp/ArpFixtures.h"

namespace {

// Blocks on one thread select banks that do not exist yet while the update step on another makes
// them: every block plays (the default content until its bank is there) and no bank is made twice.
TEST(ArpBanksThreads, TheUpdateStepMakesTheBanksThatBlocksAskForWhileTheyPlay) {
  ArpFixture run;
  run.plugin.sampleRate = 44100.0;
  run.arp.RateValue = 9;
  run.SetTempo(3200.0);
  run.Press(60);
  std::atomic<bool> done{false};
  std::thread update([&] {
    while (!done.load()) run.arp.MakeWantedBank();
    run.arp.MakeWantedBank();
  });
  for (std::int32_t bank = 2; bank <= YArp::kBankCount; ++bank) {
    RelaxedStore(run.arp.BankValue, bank);
    // Only the bank selected now is wanted: the blocks wait for it before selecting the next.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (run.arp.FindBank(bank) == nullptr && std::chrono::steady_clock::now() < deadline) {
      run.arp.Process(64);
      std::this_thread::yield();
    }
    run.arp.Process(64);
  }
  done.store(true);
  update.join();
  for (std::int32_t bank = 2; bank <= YArp::kBankCount; ++bank) EXPECT_NE(run.arp.FindBank(bank), nullptr) << bank;
  EXPECT_FALSE(run.plugin.events.empty());
}

}  // namespace
