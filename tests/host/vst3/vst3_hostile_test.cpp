/*
 * Feeds a plug-in instance what a host should not send: non-finite samples, blocks of odd lengths,
 * missing buffers, unknown ids and damaged states. The tests build a KelvoryInstance on the
 * fixture's host context, mostly call Start, then pass StereoBlocks through the processor and
 * expect plain result codes and finite output. The last test runs blocks on a second thread while
 * its own thread reads the state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "KelvoryLibrary.h"

namespace {

bool AllFinite(const StereoBlock& block) {
  for (const auto& channel : block.out)
    for (float x : channel)
      if (!std::isfinite(x)) return false;
  return true;
}

// Input with a NaN and an infinity in each channel.
void FillHostile(StereoBlock& block) {
  block.FillInput([](std::int32_t, std::int32_t i) { return 0.5f * std::sin(0.01f * i); });
  for (auto& channel : block.in) {
    channel[0] = std::nanf("");
    // With 128 samples the NaN sits at 0 and the infinity at 64; with one sample both land on
    // index 0 and the infinity replaces the NaN.
    channel[channel.size() / 2] = INFINITY;
  }
}

class VST3Hostile : public ::testing::Test {
 protected:
  FakeHostContext host;
};

TEST_F(VST3Hostile, BlocksOfEveryLengthAndRateBeforeAndAfterActivation) {
  KelvoryInstance kelvory(host);
  // These blocks reach process before Start has been called, so the result code is checked here
  // directly.
  for (std::int32_t samples : {0, 1, 7, 128, 100000}) {
    StereoBlock block(samples);
    FillHostile(block);
    EXPECT_EQ(kelvory.processor->process(&block.data), vst3::kResultOk) << samples;
    EXPECT_TRUE(AllFinite(block)) << "before any set-up, " << samples;
  }
  for (double rate : {8000.0, 44100.0, 96000.0, 384000.0}) {
    kelvory.Start(rate, 512);
    // 511 and 513 bracket the 512 given to Start, and 100000 goes far beyond it.
    for (std::int32_t samples : {0, 1, 7, 511, 512, 513, 100000}) {
      StereoBlock block(samples);
      FillHostile(block);
      kelvory.Process(block);
      EXPECT_TRUE(AllFinite(block)) << rate << " " << samples;
    }
    // The same instance serves the four rates, so it stops processing and then deactivates before
    // the next Start.
    kelvory.processor->setProcessing(0);
    kelvory.component->setActive(0);
  }
}

TEST_F(VST3Hostile, MissingBuffersAndBuses) {
  KelvoryInstance kelvory(host);
  kelvory.Start(48000.0, 256);
  // One block is damaged step by step, so each call also meets what earlier steps left in place.
  StereoBlock block(256);
  FillHostile(block);
  block.data.inputs = nullptr;
  kelvory.Process(block);
  block.data.inputs = &block.inputBus;
  block.inputBus.channelBuffers32 = nullptr;
  kelvory.Process(block);
  // The bus now claims 64 channels while its pointer array is still null.
  block.inputBus.numChannels = 64;
  kelvory.Process(block);
  block.inputBus.numChannels = 1;
  block.inputBus.channelBuffers32 = block.inPointers;
  block.outputBus.numChannels = 1;
  kelvory.Process(block);
  EXPECT_TRUE(AllFinite(block));
  block.outputBus.channelBuffers32 = nullptr;
  kelvory.Process(block);
  block.data.numInputs = 0;
  block.data.numOutputs = 0;
  kelvory.Process(block);
  // Counts and pointers disagree both ways: a negative count beside a set input pointer, and five
  // outputs beside a null one.
  block.data.numInputs = -3;
  block.data.numOutputs = 5;
  block.data.outputs = nullptr;
  EXPECT_EQ(kelvory.processor->process(&block.data), vst3::kResultOk);
}

TEST_F(VST3Hostile, BadIdsAndValues) {
  KelvoryInstance kelvory(host);
  kelvory.Start(48000.0, 128);
  FakeParameterChanges changes;
  // Listed ids stand next to unlisted ones: 10129 is the last controller and 10130 lies past it,
  // 32767 is the bypass and 32768 lies past that.
  for (vst3::ParamID id : {0u, 1u, 32766u, 32767u, 32768u, 10000u, 10129u, 10130u, 12079u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    // In a block of 128 samples the offsets run from 0 to 127, so -5 and 100000 fall outside it.
    changes.Add(id, {{-5, -1.0}, {0, 2.0}, {3, std::nan("")}, {64, INFINITY}, {127, 0.5}, {100000, 0.25}});
  }
  StereoBlock block(128);
  FillHostile(block);
  block.data.inputParameterChanges = &changes;
  kelvory.Process(block);
  EXPECT_TRUE(AllFinite(block));
  for (vst3::ParamID id : {1u, 32768u, 10130u, 0xFFFFFFFFu}) {
    EXPECT_EQ(kelvory.controller->getParamNormalized(id), 0.0) << id;
    vst3::String128 text;
    EXPECT_EQ(kelvory.controller->getParamStringByValue(id, std::nan(""), text), vst3::kResultOk) << id;
    // Starts at 1.0 so that the 0.0 expected below proves the call wrote it.
    double value = 1.0;
    EXPECT_EQ(kelvory.controller->getParamValueByString(id, nullptr, &value), vst3::kResultOk) << id;
    EXPECT_EQ(value, 0.0) << id;
  }
  for (double value : {-1.0, 2.0}) {
    EXPECT_EQ(kelvory.controller->setParamNormalized(0, value), vst3::kResultOk);
    const double answered = kelvory.controller->getParamNormalized(0);
    EXPECT_EQ(answered, std::clamp(value, 0.0, 1.0)) << "the nearer end, until the next block";
  }
  // A NaN has no nearer end to be clamped to, so it is refused.
  EXPECT_EQ(kelvory.controller->setParamNormalized(0, std::nan("")), vst3::kResultFalse);
  EXPECT_EQ(kelvory.controller->getParameterInfo(-1, nullptr), vst3::kResultFalse);
  EXPECT_EQ(kelvory.controller->getParamStringByValue(0, 0.5, nullptr), vst3::kResultFalse);
  EXPECT_EQ(kelvory.controller->getParamValueByString(0, nullptr, nullptr), vst3::kResultFalse);
}

TEST_F(VST3Hostile, GarbageAndTruncatedStatesKeepTheSettings) {
  KelvoryInstance kelvory(host);
  kelvory.Start(48000.0, 128);
  FakeParameterChanges changes;
  // 0.75 differs from the default 0.5, so a failed load that reset the gain would show.
  changes.Add(0, {{0, 0.75}});
  StereoBlock block(128);
  block.data.inputParameterChanges = &changes;
  kelvory.Process(block);
  ASSERT_DOUBLE_EQ(kelvory.controller->getParamNormalized(0), 0.75);
  MemoryBStream good;
  ASSERT_EQ(kelvory.component->getState(&good), vst3::kResultOk);
  std::vector<std::vector<std::uint8_t>> bad;
  for (std::size_t n : {std::size_t{1}, good.bytes.size() / 2, good.bytes.size() - 1}) {
    bad.emplace_back(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<std::uint8_t> flipped = good.bytes;
  // Bytes 8, 13, 18 and so on change while the first eight stay intact, so the damage lies past
  // the start of the state.
  for (std::size_t i = 8; i < flipped.size(); i += 5) flipped[i] ^= 0x5A;
  bad.push_back(flipped);
  bad.emplace_back(9000, 0x00);
  bad.emplace_back(9000, 0xFF);
  for (const auto& bytes : bad) {
    MemoryBStream stream(bytes);
    EXPECT_EQ(kelvory.component->setState(&stream), vst3::kInternalError) << bytes.size();
    EXPECT_DOUBLE_EQ(kelvory.controller->getParamNormalized(0), 0.75) << bytes.size();
  }
  MemoryBStream pieces;
  pieces.writeLimit = 1000;
  ASSERT_EQ(kelvory.component->getState(&pieces), vst3::kResultOk);
  // Neither the write limit nor the refused loads may alter what is saved.
  EXPECT_EQ(pieces.bytes, good.bytes);
}

TEST_F(VST3Hostile, AHundredInstancesMadeAndDestroyed) {
  for (int round = 0; round < 100; ++round) {
    KelvoryInstance kelvory(host);
    ASSERT_NE(kelvory.component, nullptr) << round;
    if (round % 10 == 0) {
      kelvory.Start(44100.0, 64);
      StereoBlock block(64);
      kelvory.Process(block);
    }
  }
  // Each instance is destroyed at the end of its round, leaving the one reference the host started
  // with.
  EXPECT_EQ(host.references, 1);
  EXPECT_TRUE(host.timers.empty());
}

using VST3HostileThreads = VST3Hostile;

// A host saves the state on its UI thread while its audio thread runs blocks with automation.
TEST_F(VST3HostileThreads, GetStateWhileProcessRuns) {
  KelvoryInstance kelvory(host);
  kelvory.Start(48000.0, 256);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    StereoBlock block(256);
    FillHostile(block);
    FakeParameterChanges changes;
    changes.Add(0, {{0, 0.25}, {128, 0.75}});
    block.data.inputParameterChanges = &changes;
    std::int32_t blocks = 0;
    // The minimum of 50 blocks holds even if the other loop finishes before this thread gets
    // going.
    while (!stop.load() || blocks < 50) {
      kelvory.Process(block);
      ++blocks;
    }
  });
  for (int i = 0; i < 50; ++i) {
    MemoryBStream state;
    // A fatal assertion would return with the thread still joinable and end the program, so this
    // loop uses EXPECT.
    EXPECT_EQ(kelvory.component->getState(&state), vst3::kResultOk);
    kelvory.controller->getParamNormalized(0);
    vst3::String128 text;
    kelvory.controller->getParamStringByValue(0, 0.5, text);
    host.Tick();
  }
  stop.store(true);
  audio.join();
}

}  // namespace
