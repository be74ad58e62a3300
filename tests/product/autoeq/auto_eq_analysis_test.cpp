#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BoundAutoEqEngine.h"
#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/saldrey/SaldreyFixture.h"
#include "storage/tree/YXMLItem.h"
#include "support/AnalyzerSettings.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace auto_eq_analysis_test {
namespace {

std::string SavedAnalyzer(YAutoEqEngine& engine) {
  YXMLItem item("Analyzer13");
  engine.StoreAnalyzer(Saving(item));
  return SavedBytes(item, false);
}

std::vector<float> Noise(int n, unsigned seed, float tilt) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> x(n);
  float last = 0.0f;
  // A one-pole tilt, so the two analyses differ and the fit places bands.
  for (float& v : x) v = last = uniform(random) + tilt * last;
  return x;
}

// Settings a user can reach that leave the analysis unread: not shown, not run hidden.
void RandomHiddenSettings(YSpectrumAnalyzerSettings& settings, unsigned seed) {
  std::mt19937 random(seed);
  RandomizeAnalyzerSettings(settings, random);
  settings.visible = false;
  settings.enableWhenHidden = false;
  settings.sonogramEnabled = false;
}

}  // namespace

// The analyzer's stored settings are the same bytes whether the analyzer exists or not: changed
// while it exists and saved, saved after it is freed, made again, loaded into an engine without
// one, and as a plain analyzer with those settings saves them.
TEST(AutoEqAnalysis, ASaveIsTheSameWithTheAnalyzerMadeOrFreed) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    BoundEngine b(8, false);
    ASSERT_EQ(b.engine.FindAnalysis(), nullptr);
    b.engine.Analyzer();
    RandomHiddenSettings(b.engine.AnalyzerSettings(), seed);
    const std::string before = SavedAnalyzer(b.engine);

    b.engine.SetSampleRate(b.module.rate, true);
    ASSERT_EQ(b.engine.FindAnalysis(), nullptr) << "nothing reads it";
    EXPECT_EQ(SavedAnalyzer(b.engine), before) << "freed";
    b.engine.Analyzer();
    EXPECT_EQ(SavedAnalyzer(b.engine), before) << "made again";
    b.engine.SetSampleRate(b.module.rate, true);
    ASSERT_EQ(b.engine.FindAnalysis(), nullptr);

    YXMLItem tree;
    ParseStrictly(tree, before);
    BoundEngine loaded(8, false);
    loaded.engine.StoreAnalyzer(Loading(tree));
    EXPECT_EQ(loaded.engine.FindAnalysis(), nullptr);
    EXPECT_EQ(SavedAnalyzer(loaded.engine), before) << "loaded without an analyzer";
    ExpectSameSettings(loaded.engine.AnalyzerSettings(), b.engine.AnalyzerSettings());

    YSpectrumAnalyzer plain;
    // The offered sources are the owner's, not stored.
    plain.sourceFlags = b.engine.AnalyzerSettings().sourceFlags;
    plain.Store(Loading(tree));
    YXMLItem own("Analyzer13");
    plain.Store(Saving(own));
    EXPECT_EQ(SavedBytes(own, false), before) << "as an analyzer of its own";
  }
}

// A module that never analyses (editor closed, nothing run hidden, no capture) holds no analyzer
// through set-up, blocks and a state's load and save; one made for a capture or an open editor is
// freed once that ends.
TEST(AutoEqAnalysis, AnEngineThatNeverAnalysesHoldsNoAnalyzer) {
  SaldreyFixture saldrey;
  auto pellary = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Orvinth);
  pellary->InitializePlugin();
  pellary->sampleRate = 48000.0;
  pellary->SetProcessChannelCount(2);
  struct Row {
    const char* name;
    YAudioPlugin* plugin;
    YAutoEqEngine* engine;
  };
  const Row rows[] = {{"Saldrey", saldrey.plugin.get(), &saldrey.plugin->autoEq},
                      {"Pellary", pellary.get(), &pellary->autoEq}};
  std::vector<float> left = Noise(2048, 5, 0.0f), right = Noise(2048, 6, 0.0f), out[2] = {left, right};
  float* inputs[4] = {left.data(), right.data(), left.data(), right.data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.plugin->OnSetup();
    EXPECT_EQ(row.engine->FindAnalysis(), nullptr) << "set up";
    for (int block = 0; block < 4; ++block) row.plugin->ProcessSignal(inputs, outputs, 512);
    EXPECT_EQ(row.engine->FindAnalysis(), nullptr) << "blocks";
    YXMLItem state("Module");
    row.plugin->Store(Saving(state));
    row.plugin->Store(Loading(state));
    row.plugin->OnSetup();
    EXPECT_EQ(row.engine->FindAnalysis(), nullptr) << "a state saved and loaded";

    row.plugin->ProcessUpdate();
    EXPECT_NE(row.engine->FindAnalysis(), nullptr) << "the update step of an open editor";
    row.plugin->OnSetup();
    EXPECT_EQ(row.engine->FindAnalysis(), nullptr) << "set up with the editor closed";
  }
  // A capture holds it until it ends.
  BoundEngine b(8, false);
  EXPECT_EQ(b.engine.FindAnalysis(), nullptr);
  b.switches.OnPerformAnalyseSource(true);
  EXPECT_NE(b.engine.FindAnalysis(), nullptr) << "capturing";
  b.Feed(Noise(48000, 1, 0.0f));
  b.switches.OnPerformAnalyseSource(false);
  EXPECT_TRUE(b.engine.targetDefined);
  EXPECT_EQ(b.engine.FindAnalysis(), nullptr) << "the capture ended";
}

// The analyses and the fit do not depend on when the analyzer was made: held from the start (run
// while hidden), made by the first capture and freed after each, or freed and made again between
// the captures, the analyses match bit for bit and the same bands are written.
TEST(AutoEqAnalysis, AnalysisMadeLateMeasuresAndFitsTheSame) {
  const std::vector<float> reference = Noise(96000, 11, 0.0f);
  const std::vector<float> material = Noise(96000, 12, 0.6f);
  struct Result {
    std::vector<float> target, source;
    std::vector<double> bands;
  };
  auto run = [&](const std::function<void(BoundEngine&)>& between) {
    BoundEngine b(8, false);
    between(b);
    b.switches.OnPerformAnalyseSource(true);
    b.Feed(reference);
    b.switches.OnPerformAnalyseSource(false);
    between(b);
    b.switches.OnPerformAnalyseTarget(true);
    b.Feed(material);
    b.switches.OnPerformAnalyseTarget(false);
    between(b);
    b.engine.PerformEqualize(nullptr, false);
    Result r;
    r.target.assign(b.engine.GetTargetAnalysis(), b.engine.GetTargetAnalysis() + YAutoEqEngine::kPoints);
    r.source.assign(b.engine.GetSourceAnalysis(), b.engine.GetSourceAnalysis() + YAutoEqEngine::kPoints);
    for (const auto& band : b.module.bands) {
      r.bands.insert(r.bands.end(), {band->X, band->Y, band->Width, static_cast<double>(band->Type),
                                     static_cast<double>(band->Enabled)});
    }
    EXPECT_GT(b.module.bandWrites, 0) << "the fit wrote bands";
    return r;
  };
  const Result held = run([](BoundEngine& b) {
    b.engine.AnalyzerSettings().enableWhenHidden = true;
    b.engine.SetSampleRate(b.module.rate, true);
    EXPECT_NE(b.engine.FindAnalysis(), nullptr);
  });
  const Result late = run([](BoundEngine&) {});
  const Result remade = run([](BoundEngine& b) {
    b.engine.Analyzer();
    b.engine.SetSampleRate(b.module.rate, true);
  });
  for (const Result* r : {&late, &remade}) {
    EXPECT_EQ(std::memcmp(r->target.data(), held.target.data(), sizeof(float) * held.target.size()), 0);
    EXPECT_EQ(std::memcmp(r->source.data(), held.source.data(), sizeof(float) * held.source.size()), 0);
    EXPECT_EQ(r->bands, held.bands);
  }
}

// Blocks keep coming while captures start and end: each start makes the analysis and each end
// frees it, and every feed of a block finds the analysis whole or none at all, without waiting.
TEST(AutoEqAnalysisThreads, FeedsFindTheAnalysisOrNoneWhileItIsMadeAndFreed) {
  BoundEngine b(8, false);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> x = Noise(512, 3, 0.0f);
    float* block[] = {x.data(), x.data()};
    while (!stop.load()) {
      YLocker locker(&b.module.processing);
      b.engine.FeedAnalyzer(block, nullptr, block, 512, 2, true);
      b.engine.FeedCapture(block, 2, nullptr, 0, 512);
      b.engine.AdvanceAnalyzerIdle(64);
      EXPECT_FALSE(b.engine.FeedAnalyzer(block, nullptr, block, 512, 2, false));
      blocks.fetch_add(1);
    }
  });
  for (int round = 0; round < 16; ++round) {
    b.switches.OnPerformAnalyseSource(true);
    EXPECT_NE(b.engine.FindAnalysis(), nullptr);
    const int seen = blocks.load();
    // Enough blocks for a frame of the analysis.
    while (blocks.load() < seen + 12) std::this_thread::yield();
    b.switches.OnPerformAnalyseSource(false);
    EXPECT_EQ(b.engine.FindAnalysis(), nullptr);
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(b.engine.targetDefined) << "the captures measured the blocks";
}

}  // namespace auto_eq_analysis_test
