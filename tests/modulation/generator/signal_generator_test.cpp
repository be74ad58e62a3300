#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "foundation/memory/YBlockPool.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLockable.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/FailingAllocation.h"

namespace {

constexpr int N = 8192;

std::vector<float> Render(YSignalGenerator& g, YSignalGenerator::ShapeSettings s) {
  std::vector<float> out(N);
  g.RenderShape(out.data(), s, false);
  return out;
}

const float* Sine() { return ShapeCatalogue::Get().Shapes[5]; }

float Peak(const float* x) {
  float p = 0.0f;
  for (int i = 0; i < N; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

// Two storage steps at once share the generator's lock: the one that finds the spare taken leaves
// the offer to the other, and what is taken afterwards is the settings' table.
TEST(SignalGeneratorThreads, TwoStorageStepsAtOnceLeaveOneOffer) {
  YSignalGenerator g;
  g.Edited.Shape = 2.0;
  g.ApplyEditedSettings();
  YSignalGenerator::ShapeSettings s;
  s.Shape = 2.0;
  const std::vector<float> expected = Render(g, s);
  const auto prepare = [&g] {
    for (int i = 0; i < 300; ++i) g.PrepareTable();
  };
  std::thread other(prepare);
  prepare();
  other.join();
  g.TakePreparedTable();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), g.GetTable()));
}

// Holds whoever takes it while it is shut, and counts who waited.
class GateLock final : public YLockable {
 public:
  bool Lock(bool, bool) override {
    if (!shut.load()) return true;
    waiting.fetch_add(1);
    while (shut.load()) std::this_thread::yield();
    return true;
  }
  void Unlock(bool) override {}

  std::atomic<bool> shut{false};
  std::atomic<int> waiting{0};
};

// A storage step that finds another one rendering keeps the request: the render under way may
// have read the settings before the change, and the next step renders the change.
TEST(SignalGeneratorThreads, AStepThatFindsTheSpareTakenKeepsTheRequest) {
  YSignalGenerator g;
  GateLock gate;
  g.Custom.Envelope.Lock = &gate;
  g.Edited.EnvelopeDepth = 0.5;
  g.ApplyEditedSettings();
  gate.shut = true;
  // Held inside its render, at the custom shape, once it has read the shape position.
  std::thread first([&g] { g.PrepareTable(); });
  while (gate.waiting.load() == 0) std::this_thread::yield();
  // As the host moves the shape: the applied setting, then the request.
  g.Applied.Shape = 9.0;
  g.TableDirty = true;
  const auto storageStep = [&g] {
    if (g.TableDirty.exchange(false)) g.PrepareTable();
  };
  storageStep();
  gate.shut = false;
  first.join();
  EXPECT_TRUE(g.TableDirty) << "the change waits for the next step";
  storageStep();
  g.TakePreparedTable();
  YSignalGenerator::ShapeSettings s;
  s.Shape = 9.0;
  s.EnvelopeDepth = 0.5;
  const std::vector<float> expected = Render(g, s);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), g.GetTable()));
}

}  // namespace

TEST(SignalGenerator, DefaultsGiveTheCatalogueSineWithGuards) {
  YSignalGenerator g;
  const float* t = g.GetTable();
  for (int i = 0; i < N; ++i) ASSERT_EQ(t[i], Sine()[i]) << i;
  EXPECT_EQ(t[-1], t[N - 1]);
  EXPECT_EQ(t[N], t[0]);
  EXPECT_EQ(t[N + 1], t[1]);
  g.Interpolate10 = false;
  g.UpdateTable();
  EXPECT_EQ(t[-1], t[0]);
  EXPECT_EQ(t[N], t[N - 1]);
  EXPECT_EQ(t[N + 1], t[N - 1]);
}

TEST(SignalGenerator, SelectorMorphsAndIsWrittenBackClamped) {
  YSignalGenerator g;
  YSignalGenerator::ShapeSettings s;
  s.Shape = 5.5;
  std::vector<float> out = Render(g, s);
  std::vector<float> mix(N);
  for (int i = 0; i < N; ++i) mix[i] = Sine()[i] * 0.5f + ShapeCatalogue::Get().Shapes[6][i] * 0.5f;
  const float gain = static_cast<float>(1.0 / Peak(mix.data()));
  for (int i = 0; i < N; ++i) ASSERT_FLOAT_EQ(out[i], mix[i] * gain) << i;
  g.Edited.Shape = 40.0;
  g.ApplyEditedSettings();
  g.UpdateTable();
  EXPECT_EQ(g.Applied.Shape, 15.0);
  EXPECT_EQ(g.MorphFraction, 1.0);
  const float* mess = ShapeCatalogue::Get().Shapes[15];
  const float messGain = static_cast<float>(1.0 / std::max(0.1f, Peak(mess)));
  for (int i = 0; i < N; ++i) ASSERT_EQ(g.GetTable()[i], mess[i] * messGain) << i;
}

TEST(SignalGenerator, StepsPhaseHalveAndPostFollowTheirRules) {
  YSignalGenerator g;
  {
    YSignalGenerator::ShapeSettings s;
    s.StepDepth = 1.0;
    std::vector<float> out = Render(g, s);
    for (int i = 0; i < N; ++i) ASSERT_EQ(out[i], (i / 1024) % 2 == 0 ? 1.0f : -1.0f) << i;
  }
  {
    // Half the morph plus ±0.25: peak 0.75 before normalising.
    YSignalGenerator::ShapeSettings s;
    s.StepDepth = 0.5;
    g.Normalize = false;
    std::vector<float> out = Render(g, s);
    EXPECT_FLOAT_EQ(out[2048], 0.5f * Sine()[2048] + 0.25f);
    EXPECT_FLOAT_EQ(out[1024 + 2048 - 1024], 0.5f * Sine()[2048] + 0.25f);
    EXPECT_FLOAT_EQ(out[1024 + 100], 0.5f * Sine()[1124] - 0.25f);
    g.Normalize = true;
  }
  const struct {
    double phase;
    int delay;
  } phases[] = {{0.25, 2048}, {1.0, 0}, {1.5, 0}, {-0.25, -2048}};
  for (const auto& row : phases) {
    YSignalGenerator::ShapeSettings s;
    s.Phase = row.phase;
    std::vector<float> out = Render(g, s);
    for (int i = 0; i < N; i += 7) ASSERT_EQ(out[i], Sine()[((i - row.delay) % N + N) % N]) << row.phase << " " << i;
  }
  {
    YSignalGenerator::ShapeSettings s;
    s.Shape = 13.0;  // "Saw": a different value in every entry
    s.Halve = 0.5;
    g.Normalize = false;
    std::vector<float> out = Render(g, s);
    const float* saw = ShapeCatalogue::Get().Shapes[13];
    EXPECT_EQ(out[0], saw[0]);
    EXPECT_EQ(out[6142], saw[4095]);
    EXPECT_EQ(out[6143], saw[4096]);
    EXPECT_EQ(out[8191], saw[8191]);
    g.Normalize = true;
  }
  {
    YSignalGenerator::ShapeSettings s;
    s.Skew = 1.0;
    std::vector<float> out = Render(g, s);
    for (int i : {0, 1000, 4095, 8191}) {
      const double x = i / 8191.0;
      const double q = 8191.0 * static_cast<float>(4 * x * x * x - 6 * x * x + 3 * x);
      const int k = static_cast<int>(std::floor(q));
      const double expected = Sine()[k % N] + (q - k) * (Sine()[(k + 1) % N] - Sine()[k % N]);
      EXPECT_NEAR(out[i], expected, 1e-6) << i;
    }
  }
  {
    // Amount 1 at index 2: the shape twice per period on top of itself.
    YSignalGenerator::ShapeSettings s;
    s.HarmonicAmounts[0] = 1.0;
    g.Normalize = false;
    std::vector<float> out = Render(g, s);
    for (int i = 0; i < N; i += 5) ASSERT_EQ(out[i], Sine()[i] + Sine()[(2 * i) % N]) << i;
    g.Normalize = true;
  }
  {
    YSignalGenerator::ShapeSettings s;
    s.PostEnable = true;
    s.PostScale = 2.0;
    s.PostWrap = true;
    s.Shape = 12.0;  // "Rect-saw" holds 1.0 and, at 2560, 0.75
    std::vector<float> out = Render(g, s);
    EXPECT_EQ(ShapeCatalogue::Get().Shapes[12][2560], 0.75f);
    EXPECT_EQ(out[2560], -0.5f);
    EXPECT_EQ(out[100], 0.0f);
  }
  {
    // A quiet shape is raised tenfold at most.
    YSignalGenerator::ShapeSettings s;
    g.Custom.SamplePresent = true;
    for (int i = 0; i < N; ++i) g.Custom.Sample[i] = 0.05f * Sine()[i];
    s.Depth = 1.0;
    std::vector<float> out = Render(g, s);
    EXPECT_FLOAT_EQ(out[2048], 0.5f);
    g.ResetShapeExtras();
  }
}

TEST(SignalGenerator, SmoothnessIsAPeriodicAverage) {
  YSignalGenerator g;
  YSignalGenerator::ShapeSettings s;
  s.Shape = 11.0;
  s.Smoothness = 0.5;
  g.Normalize = false;
  std::vector<float> out = Render(g, s);
  YSmoothingKernel kernel(128.0);
  std::vector<float> expected(ShapeCatalogue::Get().Shapes[11], ShapeCatalogue::Get().Shapes[11] + N);
  kernel.ApplyPeriodic(expected.data(), expected.data(), N, false);
  for (int i = 0; i < N; i += 3) ASSERT_NEAR(out[i], expected[i], 1e-5) << i;
  EXPECT_LT(std::fabs(out[0]), 0.05);  // the wrap sees −1 before entry 0, not repeated zeros
}

TEST(SignalGenerator, BadStoredValuesGiveAFiniteTable) {
  const struct {
    const char* what;
    void (*set)(YSignalGenerator&);
  } rows[] = {
      {"StepItemCount 0", [](YSignalGenerator& g) { g.Custom.StepItemCount = 0; g.Edited.StepDepth = 0.5; }},
      {"StepItemCount 40", [](YSignalGenerator& g) { g.Custom.StepItemCount = 40; g.Edited.StepDepth = 1.0; }},
      {"step type 50", [](YSignalGenerator& g) { g.Custom.StepTypes[3] = 50; g.Custom.StepTypes[4] = -2; g.Edited.StepDepth = 1.0; }},
      {"Halve 1.5", [](YSignalGenerator& g) { g.Edited.Halve = 1.5; }},
      {"Halve -1.5", [](YSignalGenerator& g) { g.Edited.Halve = -1.5; }},
      {"Skew 1000", [](YSignalGenerator& g) { g.Edited.Skew = 1000.0; }},
      {"Skew -1000", [](YSignalGenerator& g) { g.Edited.Skew = -1000.0; }},
      {"FullSkew 400", [](YSignalGenerator& g) { g.Edited.FullSkew = 400.0; }},
      {"NaN Phase", [](YSignalGenerator& g) { g.Edited.Phase = std::numeric_limits<double>::quiet_NaN(); }},
      {"huge Phase", [](YSignalGenerator& g) { g.Edited.Phase = 1e300; }},
      {"NaN everywhere", [](YSignalGenerator& g) {
         const double n = std::numeric_limits<double>::quiet_NaN();
         g.Edited.Shape = g.Edited.EnvelopeDepth = g.Edited.StepDepth = g.Edited.Smoothness = n;
         g.Edited.HarmonicAmounts[2] = 1.0;
         g.Edited.HarmonicPhases[2] = n;
         g.Edited.PostEnable = true;
         g.Edited.PostScale = n;
         g.Custom.Fundamental = n;
       }},
      {"huge harmonic phase", [](YSignalGenerator& g) { g.Edited.HarmonicAmounts[6] = 0.5; g.Edited.HarmonicPhases[6] = -1e300; }},
      {"Smoothness 1e9", [](YSignalGenerator& g) { g.Edited.Smoothness = 1e9; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    YSignalGenerator g;
    row.set(g);
    g.ApplyEditedSettings();
    g.UpdateTable();
    for (int i = -1; i <= N + 1; ++i) ASSERT_TRUE(std::isfinite(g.GetTable()[i])) << i;
  }
}

TEST(SignalGeneratorThreads, UpdateBesideSharedReaderAndApplyBesideRender) {
  YSignalGenerator g;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      const YLocker shared = YLocker::Shared(g.GetLock());
      float sum = 0.0f;
      for (int i = -1; i <= N + 1; ++i) sum += g.GetTable()[i];
      EXPECT_TRUE(std::isfinite(sum));
    }
  });
  std::thread editor([&] {
    for (int k = 0; k < 50; ++k) {
      g.Edited.Shape = k % 16;
      g.ApplyEditedSettings();
    }
  });
  for (int k = 0; k < 50; ++k) g.UpdateTable();
  editor.join();
  stop.store(true);
  reader.join();
}

// A prepared table is played only once a block takes it; a direct update meanwhile is newer and
// the offer it finds is dropped.
TEST(SignalGenerator, APreparedTableWaitsForTheTakeAndAnUpdateDropsIt) {
  YSignalGenerator g;
  const auto shapeTable = [&g](double shape) {
    YSignalGenerator::ShapeSettings s;
    s.Shape = shape;
    return Render(g, s);
  };
  const auto plays = [&g](const std::vector<float>& expected) {
    return std::equal(expected.begin(), expected.end(), g.GetTable());
  };
  const auto select = [&g](double shape) {
    g.Edited.Shape = shape;
    g.ApplyEditedSettings();
  };
  select(2.0);
  g.PrepareTable();
  EXPECT_TRUE(plays(shapeTable(5.0)));
  g.TakePreparedTable();
  EXPECT_TRUE(plays(shapeTable(2.0)));
  EXPECT_EQ(g.GetTable()[N], g.GetTable()[0]);
  // A second take without an offer keeps what is played.
  g.TakePreparedTable();
  EXPECT_TRUE(plays(shapeTable(2.0)));
  select(9.0);
  g.PrepareTable();
  select(7.0);
  g.UpdateTable();
  g.TakePreparedTable();
  EXPECT_TRUE(plays(shapeTable(7.0)));
  // The spare goes on serving offers after the drop.
  select(3.0);
  g.PrepareTable();
  g.TakePreparedTable();
  EXPECT_TRUE(plays(shapeTable(3.0)));
}

// Takes shared holds, and exclusive ones only while it is not refusing.
class RefusingLock final : public YLockable {
 public:
  bool Lock(bool, bool exclusive) override { return !(exclusive && refusing); }
  void Unlock(bool) override {}

  bool refusing = false;
};

// A render that raises leaves the table played and the spare to the next step. The request stays
// where that step can succeed (memory may be back); settings that fail fail again until they
// change, and their change asks anew. A harmonics regeneration that did not happen stays asked.
TEST(SignalGenerator, AFailedRenderKeepsTheRequestOnlyWhereTheNextStepCanSucceed) {
  enum Fault { OutOfMemory, UnknownPointType, LockRefused };
  struct Row {
    const char* what;
    Fault fault;
    bool requestStays;
  };
  const Row rows[] = {
      {"memory ran out", OutOfMemory, true},
      {"a custom point of an unknown type", UnknownPointType, false},
      {"the harmonics' lock refused", LockRefused, false},
  };
  for (const Row& row : rows) {
    RefusingLock lock;
    YSignalGenerator g;
    g.SetLock(&lock);
    g.Seed = 7;
    g.Edited.Shape = 2.0;
    g.Edited.EnvelopeDepth = 0.5;
    g.ApplyEditedSettings();
    const std::vector<float> played(g.GetTable(), g.GetTable() + N);
    YControlPoint& point = g.Custom.Envelope.GetPoint(1);
    const auto setPointType = [&g, &point](std::int32_t type) {
      point.Type = type;
      g.Custom.Envelope.RefreshSnapshot();
      g.Custom.Envelope.BumpChangeStamp();
    };
    if (row.fault == UnknownPointType) setPointType(13);
    if (row.fault == LockRefused) {
      g.Mode = 1;
      g.HarmonicsDirty = true;
      lock.refusing = true;
    }
    const auto storageStep = [&g] {
      if (g.TableDirty.exchange(false)) g.PrepareTable();
    };
    g.TableDirty = true;
    if (row.fault == OutOfMemory) {
      // The render's scratch block is the first allocation once the pool is empty.
      YBlockPool::ReleaseAll();
      FailingAllocation failing(0);
      EXPECT_THROW(storageStep(), std::bad_alloc) << row.what;
    } else {
      EXPECT_THROW(storageStep(), YException) << row.what;
    }
    g.TakePreparedTable();
    EXPECT_TRUE(std::equal(played.begin(), played.end(), g.GetTable())) << row.what;
    EXPECT_EQ(g.TableDirty.load(), row.requestStays) << row.what;
    EXPECT_EQ(g.HarmonicsDirty.load(), row.fault == LockRefused) << row.what;

    // Mended; a change of the settings asks as it always does.
    setPointType(1);
    lock.refusing = false;
    if (!row.requestStays) g.TableDirty = true;
    storageStep();
    g.TakePreparedTable();
    YSignalGenerator reference;
    reference.Seed = 7;
    reference.Mode = g.Mode;
    reference.Edited = g.Applied;
    reference.HarmonicsDirty = true;
    reference.ApplyEditedSettings();
    reference.UpdateTable();
    EXPECT_TRUE(std::equal(reference.GetTable() - 1, reference.GetTable() + N + 2, g.GetTable() - 1)) << row.what;
    EXPECT_FALSE(std::equal(played.begin(), played.end(), g.GetTable())) << row.what;
  }
}
