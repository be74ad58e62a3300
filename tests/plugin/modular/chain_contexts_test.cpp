/*
 * Checks that a processing context, built by the plug-in in memory its caller supplies, gives the
 * same samples as the plug-in's own blocks. A test fills a chain, builds a ContextStorage for it,
 * attaches the context and sends blocks through ProcessChain. A context belongs to the routing it
 * was built from: after a rebuild or a cleared chain, ProcessChain answers 3 instead of 0. Where a
 * ProcessSignal run over the same input is the reference, the samples have to match exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "ChainModules.h"
#include "plugin/modular/YChainContext.h"
#include "plugin/modular/YModularProcessor.h"
#include "support/PluginFixtures.h"

namespace chain_contexts_test {

namespace {

using Processor = YAudioPluginModular::Processor;

// Twice the 32 samples delay32 holds back: from the second block on, the first half of its output
// comes from the block before.
constexpr std::int32_t kBlock = 64;
constexpr std::int32_t kBlocks = 5;

// A caller's storage, aligned for any context, and the context built in it.
struct ContextStorage {
  // Rounds capacity up to whole units and adds one: with 16-byte units, 100 bytes give (100 + 15)
  // / 16 + 1 = 8 units. The plug-in is told the unrounded capacity, so a size that is too small is
  // refused although the vector holds more.
  ContextStorage(YAudioPluginModular& plugin, std::int32_t capacity)
      : bytes((static_cast<std::size_t>(capacity) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1) {
    plugin.GetContextSize(bytes.data(), capacity);
    context = reinterpret_cast<YChainContext*>(bytes.data());
  }
  // Null storage only measures; the other constructor then builds. A lock held around this
  // constructor is met by both calls.
  explicit ContextStorage(YAudioPluginModular& plugin) : ContextStorage(plugin, plugin.GetContextSize(nullptr, 0)) {}
  // The context was built in place, so it is destroyed by hand while bytes still exists. This runs
  // for a refused context too, so GetContextSize has to leave a destructible one in every case.
  ~ContextStorage() { context->~YChainContext(); }
  std::vector<std::max_align_t> bytes;
  // Points into bytes, so the storage has to stay one object: a copy would destroy the same
  // context again.
  YChainContext* context = nullptr;
};

class ChainContexts : public ChainFixture {
 public:
  // Two lanes: lane 0 through two modules, lane 1 reads lane 0 after the first and is mixed in.
  void Build() {
    // For an input x, lane 0 ends at x + 0.5 + 0.25 and lane 1 at x + 0.5 + 0.125, mixed to 2x +
    // 1.375.
    Add(addHalf, 0, 0);
    Add(addQuarter, 0, 1);
    Add(addEighth, 1, 1).inputIndex[0] = 0;
    SetUp(2);
    ASSERT_EQ(plugin.GetStepCount(), 3);
    ASSERT_FALSE(plugin.mixList.empty());
  }
  // Noise through the chain, block by block, by the plug-in's own road or with a context.
  std::vector<std::vector<float>> Run(YChainContext* context, std::int32_t* result = nullptr) {
    // The fixed seed gives each call the same noise, so two runs can be compared with ==.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<std::vector<float>> input(2, std::vector<float>(kBlock * kBlocks));
    for (auto& channel : input) {
      for (float& x : channel) x = uniform(random);
    }
    // Build's chain stays far above -9 for inputs within 0.5 of zero, so a sample that was not
    // written stands out.
    std::vector<std::vector<float>> output(2, std::vector<float>(kBlock * kBlocks, -9.0f));
    for (std::int32_t block = 0; block < kBlocks; ++block) {
      float* in[2] = {input[0].data() + block * kBlock, input[1].data() + block * kBlock};
      float* out[2] = {output[0].data() + block * kBlock, output[1].data() + block * kBlock};
      if (context == nullptr) {
        plugin.ProcessSignal(in, out, kBlock);
      } else {
        const std::int32_t answer = plugin.ProcessChain(context, in, out, kBlock, true);
        if (result != nullptr) *result = answer;
        // A refused block ends the run, and result keeps the answer that refused it.
        if (answer != 0) break;
      }
    }
    return output;
  }
  // Attached as the module host attaches a caller: every step takes the note and is active.
  void Attach(YChainContext& context) {
    context.note = {0, 60, 100};
    ASSERT_TRUE(plugin.AttachProcessingContext(&context, nullptr));
  }
};

TEST_F(ChainContexts, AContextWithItsOwnLaneBuffersGivesWhatTheChainGives) {
  Build();
  const std::vector<std::vector<float>> reference = Run(nullptr);
  // The plug-in's own lane buffers must stay as the plug-in's blocks left them.
  std::vector<float> laneBefore(plugin.lanePool[0].halves[0].data.get(), plugin.lanePool[0].halves[0].data.get() + kBlock);
  ContextStorage storage(plugin);
  Attach(*storage.context);
  // Not 0, so a run that never reached ProcessChain cannot pass.
  std::int32_t result = -1;
  EXPECT_EQ(Run(storage.context, &result), reference);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::vector<float>(plugin.lanePool[0].halves[0].data.get(), plugin.lanePool[0].halves[0].data.get() + kBlock),
            laneBefore);
  // Equal samples alone would not show that the module ran through its context, once a block.
  EXPECT_EQ(addHalf.made.back()->contextBlocks, kBlocks);
}

// Both roads of a block run the same step runner: whichever lane buffers the context uses and
// whatever the channel count, a context gives the plug-in's own road sample for sample.
TEST_F(ChainContexts, EveryShapeOfAContextGivesWhatTheChainGives) {
  struct Row {
    const char* name;
    std::int32_t channels;
    bool ownLaneBuffers;
  };
  for (const Row& row : {Row{"mono, own lane buffers", 1, true}, Row{"mono, the plug-in's lane buffers", 1, false},
                         Row{"stereo, own lane buffers", 2, true}, Row{"stereo, the plug-in's lane buffers", 2, false}}) {
    SCOPED_TRACE(row.name);
    plugin.ClearChain();
    Add(addHalf, 0, 0);
    Add(delay32, 0, 1);
    Add(addEighth, 1, 2).inputIndex[0] = 0;
    SetUp(row.channels);
    ASSERT_EQ(plugin.GetStepCount(), 3);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> input(static_cast<std::size_t>(kBlock) * kBlocks * row.channels);
    for (float& x : input) x = uniform(random);
    const auto run = [&](YChainContext* context) {
      std::vector<float> output(input.size(), -9.0f);
      for (std::int32_t block = 0; block < kBlocks; ++block) {
        float* in[2] = {};
        float* out[2] = {};
        for (std::int32_t c = 0; c < row.channels; ++c) {
          // The channels lie one after the other: block 2 of channel 1 starts at (1 * 5 + 2) * 64
          // = 448. In mono the second pointer stays null.
          in[c] = input.data() + (static_cast<std::size_t>(c) * kBlocks + block) * kBlock;
          out[c] = output.data() + (static_cast<std::size_t>(c) * kBlocks + block) * kBlock;
        }
        if (context == nullptr) {
          plugin.ProcessSignal(in, out, kBlock);
        } else {
          EXPECT_EQ(plugin.ProcessChain(context, in, out, kBlock, row.ownLaneBuffers), 0);
        }
      }
      return output;
    };
    const std::vector<float> reference = run(nullptr);
    ContextStorage storage(plugin);
    Attach(*storage.context);
    // The context's delay has to start silent. Sharing the module's memory would put the end of
    // the reference run into the first 32 samples.
    EXPECT_EQ(run(storage.context), reference);
  }
}

TEST_F(ChainContexts, TwoContextsKeepTheirModulesMemoryApart) {
  Add(delay32, 0, 0);
  SetUp(2);
  ContextStorage first(plugin);
  ContextStorage second(plugin);
  Attach(*first.context);
  Attach(*second.context);
  std::vector<float> a(kBlock, 1.0f), b(kBlock, 2.0f), out0(kBlock), out1(kBlock);
  float* inA[2] = {a.data(), a.data()};
  float* inB[2] = {b.data(), b.data()};
  float* out[2] = {out0.data(), out1.data()};
  ASSERT_EQ(plugin.ProcessChain(first.context, inA, out, kBlock, true), 0);
  ASSERT_EQ(plugin.ProcessChain(second.context, inB, out, kBlock, true), 0);
  // The delay's first output is sample 32 of the same caller's last block: 1 here, where shared
  // memory would give the second caller's 2.
  ASSERT_EQ(plugin.ProcessChain(first.context, inB, out, kBlock, true), 0);
  EXPECT_EQ(out0[0], 1.0f);  // the first caller's own delayed samples
  ASSERT_EQ(plugin.ProcessChain(second.context, inA, out, kBlock, true), 0);
  EXPECT_EQ(out0[0], 2.0f);
}

TEST_F(ChainContexts, StaleContextsAnswerThree) {
  Build();
  struct Row {
    const char* name;
    std::function<std::unique_ptr<ContextStorage>(ChainContexts&)> make;
  };
  const Row rows[] = {
      {"the routing was rebuilt since",
       [](ChainContexts& f) {
         auto storage = std::make_unique<ContextStorage>(f.plugin);
         f.plugin.BuildRouting(false);
         return storage;
       }},
      {"a module's settings were being loaded",
       [](ChainContexts& f) {
         // The lock is released only after the returned storage is built, so the context stays
         // refused even once the lock is free.
         LockHolder busy(*f.addQuarter.made.back()->GetSettingsLock());
         return std::make_unique<ContextStorage>(f.plugin);
       }},
      {"the plug-in's settings were being loaded",
       [](ChainContexts& f) {
         // Measured before locking, so the storage is large enough and the lock alone causes the
         // refusal.
         const std::int32_t size = f.plugin.GetContextSize(nullptr, 0);
         LockHolder busy(*f.plugin.GetSettingsLock());
         return std::make_unique<ContextStorage>(f.plugin, size);
       }},
      {"too little storage",
       [](ChainContexts& f) { return std::make_unique<ContextStorage>(f.plugin, f.plugin.GetContextSize(nullptr, 0) - 16); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<ContextStorage> storage = row.make(*this);
    std::int32_t result = 0;
    const std::vector<std::vector<float>> output = Run(storage->context, &result);
    EXPECT_EQ(result, 3);
    // The other context operations ignore it.
    storage->context->note = {0, 60, 100};
    EXPECT_FALSE(plugin.AttachProcessingContext(storage->context, nullptr));
  }
}

TEST_F(ChainContexts, TheContextForwardsAndDestroysItsStepsContextsInOrder) {
  Build();
  // The counter is static and runs on across tests, so only the difference counts.
  const std::int32_t destroyedBefore = ChainModule::Context::destroyed;
  {
    ContextStorage storage(plugin);
    ASSERT_EQ(storage.context->builtCount, 3);
    storage.context->Forward(4);
    for (std::int32_t i = 0; i < 3; ++i) {
      auto* own = static_cast<ChainModule::Context*>(storage.context->GetStepContext(i));
      EXPECT_EQ(own->forwarded, 4) << i;
      // Step i's context has to belong to step i's module.
      EXPECT_EQ(own->plugin, plugin.GetStepProcessor(i)->GetPlugin()) << i;
    }
  }
  EXPECT_EQ(ChainModule::Context::destroyed, destroyedBefore + 3);
  plugin.ForwardContextOperation(2);
  for (ChainModuleKind* kind : {&addHalf, &addQuarter, &addEighth}) EXPECT_EQ(kind->made.back()->forwardedOperations, 2);
}

TEST_F(ChainContexts, InactiveMutedAndBypassedStepsOfAContext) {
  Processor& first = Add(addHalf, 0, 0);
  SetUp(2);
  std::vector<float> in(kBlock, 0.25f), out0(kBlock), out1(kBlock);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  ContextStorage storage(plugin);
  // Not attached: the step passes its input on.
  ASSERT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 0);
  EXPECT_EQ(out0[1], 0.25f);
  Attach(*storage.context);
  ASSERT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 0);
  EXPECT_EQ(out0[1], 0.75f);
  // Set with no rebuild or new attachment: the same context has to follow it in its next block.
  first.mute = 1;
  ASSERT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 0);
  EXPECT_EQ(out0[1], 0.0f);
  // Taken back first, as the mute's silence would hide the bypassed input.
  first.mute = 0;
  first.GetPlugin()->SetBypassValue(true);
  ASSERT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 0);
  EXPECT_EQ(out0[1], 0.25f);
  first.skipWhenBypassed = 1;
  // The bypassed block left 0.25 here, which would look the same as the input passed on again.
  out0.assign(kBlock, -1.0f);
  ASSERT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 0);
  EXPECT_EQ(out0[1], -1.0f);  // skipped: nothing written
  plugin.ClearChain();
  EXPECT_EQ(plugin.ProcessChain(storage.context, inputs, outputs, kBlock, true), 3)
      << "a context of the cleared chain is stale";
}

}  // namespace

}  // namespace chain_contexts_test
