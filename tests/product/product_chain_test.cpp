#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "product/CreatePluginInstance.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YChainContext.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "product/CustomPlugin.h"
#include "product/pellary/PellaryPlugin.h"
#include "support/AllocationCounter.h"
#include "support/QuietInterface.h"

namespace {

// The product as a host makes it: created, bound to an adapter, set up for stereo at 48 kHz.
class ProductChain : public ::testing::Test {
 public:
  ProductChain() {
    previous = SetMessageBoxPresenter([](const YString&) {});
    product = Make(host);
  }
  ~ProductChain() override { SetMessageBoxPresenter(previous); }

  static CustomPlugin* Make(QuietInterface& adapter) {
    auto* made = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
    adapter.SetPlugin(made, YString("VST3"));
    adapter.SetSampleRate(48000.0);
    adapter.SetChannelCounts(2, 2);
    adapter.UpdateChannelConfiguration(false);
    return dynamic_cast<CustomPlugin*>(made);
  }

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

// The dynamic equalizers of one product run one after another, never at once: their work rows are
// one block, which another product does not share.
TEST_F(ProductChain, ItsDynamicEqualizersShareOneBlockOfWorkRowsAndAnotherProductHasItsOwn) {
  QuietInterface otherHost;
  CustomPlugin* other = Make(otherHost);
  const auto rowsOf = [](CustomPlugin& plugin) {
    std::vector<const YModuleScratch*> rows;
    for (std::int32_t i = 0; i < plugin.GetEntryCount(); ++i) {
      if (auto* module = dynamic_cast<PellaryPlugin*>(plugin.GetEntry(i)->GetPlugin())) {
        rows.push_back(module->bandSet.GetWorkRows());
      }
    }
    return rows;
  };
  const std::vector<const YModuleScratch*> rows = rowsOf(*product);
  ASSERT_GE(rows.size(), 4u);
  ASSERT_NE(rows[0], nullptr);
  for (const YModuleScratch* each : rows) EXPECT_EQ(each, rows[0]);
  const std::vector<const YModuleScratch*> others = rowsOf(*other);
  ASSERT_EQ(others.size(), rows.size());
  for (const YModuleScratch* each : others) EXPECT_EQ(each, others[0]);
  EXPECT_NE(others[0], rows[0]);
}

TEST_F(ProductChain, AChainClearedBetweenBlocksLeavesNothingReadingItsModules) {
  ASSERT_NE(product, nullptr);
  std::int32_t linked = 0;
  for (const YMultiParameter* m : product->GetMultiParameters()) linked += m->GetLinkCount();
  ASSERT_GT(linked, 0);
  Block();
  product->ClearChain();
  EXPECT_EQ(product->GetEntryCount(), 0);
  // Each block runs the multiparameters' step, the meters reading their targets for the editor.
  product->MarkEditorOpen(true);
  std::vector<float> output;
  for (int block = 0; block < 4; ++block) output = Block();
  EXPECT_EQ(output, lastInput);
}

// No module of the factory chain follows the host's tempo or position: a VST 2.4 host is asked
// for them only while the editor, which shows the tempo, is open.
TEST_F(ProductChain, OnlyTheOpenEditorReadsTheMusicalTime) {
  ASSERT_NE(product, nullptr);
  Block();
  EXPECT_FALSE(product->ReadsMusicalTime());
  for (std::int32_t i = 0; i < product->GetEntryCount(); ++i) {
    EXPECT_FALSE(product->GetEntry(i)->GetPlugin()->ReadsMusicalTime()) << i;
  }
  product->MarkEditorOpen(true);
  EXPECT_TRUE(product->ReadsMusicalTime());
  product->MarkEditorOpen(false);
  EXPECT_FALSE(product->ReadsMusicalTime());
}

// Two instances of the product, one read by nothing and one whose open editor reads every meter.
class ProductMeters : public ::testing::Test {
 protected:
  ProductMeters() {
    if (reference != nullptr) reference->MarkEditorOpen(true);
  }
  ~ProductMeters() override { SetMessageBoxPresenter(previous); }

  YMessageBoxPresenter previous = SetMessageBoxPresenter([](const YString&) {});
  QuietInterface readHost, referenceHost;
  CustomPlugin* read = ProductChain::Make(readHost);
  CustomPlugin* reference = ProductChain::Make(referenceHost);
};

// The factory chain's "Meter In" follows the side module's input meter only while something reads
// it: the open editor, or a host reading a multiparameter's row within the last two seconds of
// audio. From the first block after a read on, it shows what a meter read all along shows.
TEST_F(ProductMeters, AMeterFollowsItsTargetOnlyWhileSomethingReadsIt) {
  ASSERT_NE(read, nullptr);
  ASSERT_NE(reference, nullptr);
  const auto meterOf = [](CustomPlugin& product) -> YMultiParameter& {
    for (YMultiParameter* m : product.GetMultiParameters()) {
      if (m->Mode == YMultiParameter::Meter && m->Name == YString("Meter In")) return *m;
    }
    ADD_FAILURE() << "no \"Meter In\"";
    return *product.GetMultiParameters()[0];
  };
  YMultiParameter& meter = meterOf(*read);
  const YMultiParameter& shown = meterOf(*reference);
  std::int32_t row = -1;
  for (std::int32_t r = 0; r < read->GetRowCount() && row < 0; ++r) {
    if (read->GetHostRowParameter(r) == &meter.Value) row = r;
  }
  ASSERT_GE(row, 0);
  constexpr int kLength = 1024;
  int phase = 0;
  // Blocks of a sine whose level steps with each block, through both instances.
  const auto play = [&](int blocks) {
    for (int block = 0; block < blocks; ++block) {
      std::vector<float> left(kLength), right(kLength), out(2 * kLength);
      const double level = 0.05 + 0.1 * (phase / kLength % 7);
      for (int i = 0; i < kLength; ++i) left[i] = right[i] = static_cast<float>(level * std::sin(0.03 * (i + phase)));
      phase += kLength;
      for (QuietInterface* host : {&readHost, &referenceHost}) {
        std::vector<float> l = left, r = right;
        float* inputs[2] = {l.data(), r.data()};
        float* outputs[2] = {out.data(), out.data() + kLength};
        host->ProcessAudio(inputs, outputs, kLength);
      }
    }
  };
  play(4);
  const double unread = meter.GetProcessingValue();
  EXPECT_NE(unread, shown.GetProcessingValue()) << "unread, the meter stays where it was";
  play(3);
  EXPECT_EQ(meter.GetProcessingValue(), unread);

  struct Step {
    const char* reader;
    bool editorOpen;
    bool hostReads;
    int blocks;
    bool follows;
  };
  const Step steps[] = {
      {"the host reads the row", false, true, 1, true},
      {"the host still reads it", false, true, 5, true},
      {"a second and a half after the last read", false, false, 70, true},
      {"93 blocks of 1024 after it", false, false, 23, true},
      {"two seconds after it", false, false, 10, false},
      {"the editor opens", true, false, 1, true},
      {"the editor stays open", true, false, 6, true},
  };
  for (const Step& step : steps) {
    read->MarkEditorOpen(step.editorOpen);
    for (int block = 0; block < step.blocks; ++block) {
      const double before = meter.GetProcessingValue();
      if (step.hostReads) plugin_calls::ReadHostRowValue(*read, row);
      play(1);
      if (step.follows) {
        ASSERT_EQ(meter.GetProcessingValue(), shown.GetProcessingValue()) << step.reader << ", block " << block;
      } else if (block > 0) {
        ASSERT_EQ(meter.GetProcessingValue(), before) << step.reader << ", block " << block;
      }
    }
  }
}

// A module's meters take their passes over the block only while something reads them: the open
// editor, a host reading a meter row, or a meter multiparameter linked to them ("Meter In" follows
// the side module's input). The audio is what an instance whose editor stays open plays.
TEST_F(ProductMeters, AModuleMeterMovesOnlyWhileSomethingReadsIt) {
  ASSERT_NE(read, nullptr);
  ASSERT_NE(reference, nullptr);
  using Processor = YAudioPluginWithFX::Processor;
  // The modules a meter multiparameter links to, by their processors.
  std::vector<bool> linked(static_cast<std::size_t>(read->GetEntryCount()), false);
  for (const YMultiParameter* m : read->GetMultiParameters()) {
    if (m->Mode != YMultiParameter::Meter) continue;
    for (std::int32_t l = 0; l < m->GetLinkCount(); ++l) {
      for (std::int32_t i = 0; i < read->GetEntryCount(); ++i) {
        for (std::int32_t meter = 0; meter < Processor::kMeterCount; ++meter) {
          const YParameterBase* target = &read->GetEntry(i)->GetMeter(static_cast<Processor::Meter>(meter));
          if (m->GetLink(l)->GetTarget() == target) linked[static_cast<std::size_t>(i)] = true;
        }
      }
    }
  }
  ASSERT_TRUE(std::find(linked.begin(), linked.end(), true) != linked.end()) << "the factory chain links a module's meter";
  ASSERT_TRUE(std::find(linked.begin(), linked.end(), false) != linked.end());
  std::int32_t meterRow = -1;
  for (std::int32_t r = 0; r < read->GetRowCount() && meterRow < 0; ++r) {
    if (read->GetHostRowParameter(r) == &read->GetEntry(0)->GetMeter(Processor::Out)) meterRow = r;
  }
  ASSERT_GE(meterRow, 0);

  constexpr int kLength = 512;
  int phase = 0;
  // A block of a sine whose level steps with each block, through both instances; the outputs match.
  const auto play = [&] {
    std::vector<float> left(kLength), out[2];
    const double level = 0.05 + 0.1 * (phase / kLength % 7);
    for (int i = 0; i < kLength; ++i) left[i] = static_cast<float>(level * std::sin(0.03 * (i + phase)));
    phase += kLength;
    for (int k = 0; k < 2; ++k) {
      std::vector<float> l = left, r = left;
      for (float& x : r) x *= 0.5f;  // a side signal too
      out[k].assign(2 * kLength, 0.0f);
      float* inputs[2] = {l.data(), r.data()};
      float* outputs[2] = {out[k].data(), out[k].data() + kLength};
      (k == 0 ? readHost : referenceHost).ProcessAudio(inputs, outputs, kLength);
    }
    EXPECT_EQ(out[0], out[1]);
  };
  struct Step {
    const char* reader;
    bool editorOpen;
    bool hostReadsRow;
    bool everyMeterMoves;
  };
  const Step steps[] = {
      {"nothing reads", false, false, false},
      {"the editor is open", true, false, true},
      {"the editor closed", false, false, false},
      {"the host reads a module's meter row", false, true, true},
  };
  // The In meter of each module, in both instances: the reference's moves wherever the module
  // runs (a bypassed one has none).
  const auto meters = [](CustomPlugin& product) {
    std::vector<double> in;
    for (std::int32_t i = 0; i < product.GetEntryCount(); ++i) in.push_back(product.GetEntry(i)->GetMeter(Processor::In).GetEdited());
    return in;
  };
  int stillWhileRunning = 0;
  for (const Step& step : steps) {
    read->MarkEditorOpen(step.editorOpen);
    for (int block = 0; block < 4; ++block) {
      if (step.hostReadsRow) plugin_calls::ReadHostRowValue(*read, meterRow);
      const std::vector<double> before = meters(*read), referenceBefore = meters(*reference);
      play();
      const std::vector<double> after = meters(*read), referenceAfter = meters(*reference);
      for (std::size_t i = 0; i < after.size(); ++i) {
        const bool runs = referenceAfter[i] != referenceBefore[i];
        EXPECT_EQ(after[i] != before[i], runs && (step.everyMeterMoves || linked[i]))
            << step.reader << ", module " << i << ", block " << block;
        if (linked[i]) {
          EXPECT_EQ(after[i], referenceAfter[i]) << step.reader << ", module " << i;
        }
        stillWhileRunning += runs && after[i] == before[i] ? 1 : 0;
      }
    }
  }
  EXPECT_GT(stillWhileRunning, 0);
}

// The factory chain loads "AGC 1" bypassed: set up by the host, it passes the dry signal from the
// first block rather than fading out of processed audio.
TEST_F(ProductChain, AModuleLoadedBypassedStartsSettled) {
  ASSERT_NE(product, nullptr);
  int bypassed = 0;
  for (std::int32_t i = 0; i < product->GetEntryCount(); ++i) {
    YAudioPlugin* module = product->GetEntry(i)->GetPlugin();
    if (!module->IsBypassed()) continue;
    ++bypassed;
    EXPECT_EQ(module->GetBypassState(), 1) << i;
    EXPECT_EQ(module->GetBypassCrossfade(), 1.0f) << i;
  }
  EXPECT_GE(bypassed, 1);
}

// A caller's storage of the size the chain asks for (less by shortBy), and the context in it.
struct ChainContextStorage {
  explicit ChainContextStorage(CustomPlugin& plugin, std::int32_t shortBy = 0) {
    const std::int32_t capacity = plugin.GetContextSize(nullptr, 0) - shortBy;
    bytes.resize(static_cast<std::size_t>(capacity) / sizeof(std::max_align_t) + 1);
    plugin.GetContextSize(bytes.data(), capacity);
    context = reinterpret_cast<YChainContext*>(bytes.data());
    // Every step takes the caller's note, so every step is active.
    context->note = {0, 60, 100};
    plugin.AttachProcessingContext(context, nullptr);
  }
  ~ChainContextStorage() { context->~YChainContext(); }
  std::vector<std::max_align_t> bytes;
  YChainContext* context = nullptr;
};

// Two products made alike: the first runs its chain as its own blocks do, the second with a
// caller's context. Noise in the main and the side-chain bus. A context runs each module's own
// processing without the plug-in base's channel-mode routing around it, so the three factory
// modules that work on mid or side run on left and right here, in both products alike.
class ProductChainContext : public ProductChain {
 public:
  ProductChainContext() : twin(Make(twinHost)) {
    for (CustomPlugin* plugin : {product, twin}) {
      for (std::int32_t i = 0; plugin != nullptr && i < plugin->GetEntryCount(); ++i) {
        YAudioPlugin* module = plugin->GetEntry(i)->GetPlugin();
        module->SetChannelModeSetting(0);
        module->Setup();
      }
    }
  }

  // Output channel 0 and 1 of `blocks` blocks, through the plain chain (null) or the context;
  // answer holds the last context answer, contextAllocations what the context's blocks took.
  std::vector<float> Run(YChainContext* context, int blocks, std::int32_t& answer) {
    CustomPlugin& plugin = context == nullptr ? *product : *twin;
    const std::int32_t stride = plugin.GetChannelStride();
    const std::int32_t buses = std::max(plugin.GetInputBusCount(), plugin.GetOutputBusCount());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<std::vector<float>> in(buses * stride, std::vector<float>(kLength));
    std::vector<std::vector<float>> out(buses * stride, std::vector<float>(kLength));
    std::vector<float*> inputs, outputs;
    for (std::int32_t k = 0; k < buses * stride; ++k) {
      inputs.push_back(in[k].data());
      outputs.push_back(out[k].data());
    }
    std::vector<float> result;
    answer = 0;
    for (int block = 0; block < blocks; ++block) {
      for (auto& channel : in) {
        for (float& x : channel) x = uniform(random);
      }
      if (context == nullptr) {
        plugin.ProcessSignal(inputs.data(), outputs.data(), kLength);
      } else {
        const AllocationCounter counter;
        plugin.PrepareProcessingContext(context);
        answer = plugin.ProcessChain(context, inputs.data(), outputs.data(), kLength, true);
        contextAllocations += counter.GetCount();
        if (answer != 0) break;
      }
      result.insert(result.end(), out[0].begin(), out[0].end());
      result.insert(result.end(), out[1].begin(), out[1].end());
      lastInput.assign(in[0].begin(), in[0].end());
    }
    return result;
  }

  QuietInterface twinHost;
  CustomPlugin* twin = nullptr;
  int contextAllocations = 0;
};

TEST_F(ProductChainContext, AContextOverTheFactoryChainGivesWhatTheChainGives) {
  ASSERT_NE(twin, nullptr);
  ASSERT_GT(twin->GetStepCount(), 0);
  ChainContextStorage storage(*twin);
  std::int32_t answer = -1;
  const std::vector<float> withContext = Run(storage.context, 16, answer);
  ASSERT_EQ(answer, 0);
  const std::vector<float> plain = Run(nullptr, 16, answer);
  ASSERT_EQ(withContext.size(), plain.size());
  for (const float x : withContext) ASSERT_TRUE(std::isfinite(x));
  EXPECT_NE(std::vector<float>(withContext.end() - kLength * 2, withContext.end() - kLength), lastInput);
  double worst = 0.0;
  for (std::size_t i = 0; i < plain.size(); ++i) worst = std::max(worst, double(std::fabs(withContext[i] - plain[i])));
  EXPECT_EQ(worst, 0.0);
  // Sizes came from the chain, storage from the caller: the blocks take nothing from the heap.
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(contextAllocations, 0);
  }
}

TEST_F(ProductChainContext, AStaleContextOverTheFactoryChainAnswersThree) {
  struct Row {
    const char* name;
    std::int32_t shortBy;
    bool rebuild;
  };
  const Row rows[] = {{"the routing was rebuilt since", 0, true}, {"too little storage", 16, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChainContextStorage storage(*twin, row.shortBy);
    if (row.rebuild) twin->RefreshRouting();
    std::int32_t answer = 0;
    Run(storage.context, 1, answer);
    EXPECT_EQ(answer, 3);
  }
}

}  // namespace
