/*
 * Compares the response curve a shape graph draws with one computed directly from the filters of
 * the band set it reads. TakeSnapshot has the set design its filters when Changed is set and
 * copies the result, and ResponseAt then evaluates that copy at log10 of a frequency. A snapshot
 * therefore has to come before a reading, and a band edited by hand needs Changed set before the
 * next snapshot shows it. Further tests cover the design stamp, a lock held by another thread, a
 * mono format, three threads sharing one set, and the painted curves.
 */
#include "product/pellary/PellaryShapeGraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <complex>
#include <numbers>
#include <tuple>
#include <cmath>
#include <thread>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/EqShapeCurve.h"
#include "product/pellary/PellaryBandSet.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/display/DisplayFixtures.h"
#include "tests/gui/editors/graph/GraphGoldenStyle.h"

namespace shape_graph_test {

namespace {

constexpr double Rate = 48000.0;

// X is log10 of the frequency, so 1000 Hz is stored as 3.0, the place many tests read.
// RefreshProcessingValues has to follow the writes to Type, X and Y, and BandCount is kept equal
// to the length of the list.
PellaryBand& AddBand(PellaryBandSet& set, PellaryBandType type, double frequency, double gain) {
  auto* band = new PellaryBand;
  band->Type = type;
  band->X = std::log10(frequency);
  band->Y = gain;
  band->RefreshProcessingValues();
  set.GetBandList().Bands.Append(band);
  set.BandCount = set.GetBandList().Bands.GetCount();
  return *band;
}

// The response the module's last design gives, summed in dB over its cascades and pass sections.
double ReferenceResponse(const PellaryBandSet& set, std::int32_t channel, const PellaryBand* solo, double hertz) {
  double db = 0.0;
  for (std::int32_t u = 0; u < set.Processors.FilterCount; ++u) {
    const YEqBandFilter& filter = set.Processors.Filters[u];
    if (filter.Band == nullptr || filter.Band->Mute || (solo != nullptr && filter.Band != solo)) continue;
    if (!filter.ChannelEnabled[channel]) continue;
    // An unlinked filter has a cascade for each channel. A linked one, or a channel beyond the
    // cascades there are, uses the first.
    const std::int32_t index = filter.Unlinked && channel < filter.Cascades.GetCount() ? channel : 0;
    db += filter.Cascades[index].MagnitudeDbAt(hertz, Rate);
  }
  // The pass filters belong to the whole set, so the curve of a single band ends here.
  if (solo != nullptr) return db;
  for (const PassFilter* pass : {&set.HighPass, &set.LowPass}) {
    if (!pass->On) continue;
    // z is one sample of delay, e^(-jw). The feedback terms c1 and c2 are subtracted in the
    // denominator, so they are stored with the sign with which a section adds its past outputs.
    const std::complex<double> z = std::exp(std::complex<double>(0.0, -2.0 * std::numbers::pi * hertz / Rate));
    for (std::int32_t i = 0; i < pass->Count; ++i) {
      const YFilterSectionDesign& s = pass->Sections[i];
      db += 20.0 * std::log10(std::abs((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 - s.c1 * z - s.c2 * z * z)));
    }
  }
  return db;
}

// A stereo set with three bands and a high pass, where the third band is off on the left so that
// the two channels have different curves. The set keeps pointers to the lock and the high pass
// values. These are declared before it and so are destroyed after it.
struct ModuleBands : testing::Test {
  ModuleBands() {
    set.Lock = &lock;
    AddBand(set, PellaryBandType::Peak, 1000.0, 6.0);
    AddBand(set, PellaryBandType::LowShelfHO, 200.0, -3.0);
    AddBand(set, PellaryBandType::BandShelfHO, 5000.0, 4.0).Left = false;
    set.HighPassFrequency = &highPass, set.HighPassType = &highPassType;
    set.SetFormat(2, Rate);
  }
  void ExpectMatches(PellaryShapeGraph& graph, const PellaryBand* solo, const char* what) {
    // Runs from about 16 Hz to just below half the rate. The reference is cut off at -200 dB, the
    // graph's floor, and the tolerance grows with the level: 1e-7 dB up to 1 dB, 2e-5 dB at the
    // floor.
    for (double x = 1.2; x < std::log10(Rate / 2.0); x += 0.0137) {
      const double want = std::max(ReferenceResponse(set, graph.Channel, solo, std::pow(10.0, x)), -200.0);
      EXPECT_NEAR(graph.ResponseAt(x), want, 1e-7 * std::max(1.0, std::fabs(want))) << what << " at " << x;
    }
  }
  double highPass = std::log10(60.0);
  std::int32_t highPassType = 4;
  YCriticalSection lock;
  PellaryBandSet set;
};

TEST_F(ModuleBands, SnapshotResponseAgreesWithTheCascades) {
  for (std::int32_t channel = 0; channel < 2; ++channel) {
    PellaryShapeGraph graph;
    graph.BandSet = &set, graph.Channel = channel;
    graph.TakeSnapshot();
    // Taking the snapshot ran the pending design, which clears the flag.
    EXPECT_FALSE(set.Changed.load());
    // All three filters count on either channel, although the third band has its left side off.
    EXPECT_EQ(graph.Used, 3);
    EXPECT_TRUE(graph.HighPassOn && graph.PassFiltersOn);
    ExpectMatches(graph, nullptr, channel == 0 ? "left" : "right");
    // 24000 Hz is half the rate, which the loop above stops short of; there the curve reads its
    // floor.
    EXPECT_EQ(graph.ResponseAt(std::log10(24000.0)), -200.0);
  }
  // One band's own curve leaves the others and the pass filter out; muted or disabled, it is flat.
  PellaryBand& band = *set.GetBandList().Bands[0];
  band.Curve.BandSet = &set;
  band.Curve.TakeSnapshot();
  EXPECT_EQ(band.Curve.Used, 1);
  EXPECT_FALSE(band.Curve.PassFiltersOn);
  ExpectMatches(band.Curve, &band, "band");
  // The first turn has the band muted but enabled, the second unmuted but disabled. Either way no
  // filter is left in its curve, which then reads 0 dB and not the floor.
  for (bool mute : {true, false}) {
    band.Mute = mute, band.Enabled = mute;  // muted, then disabled
    set.Changed = true;
    band.Curve.TakeSnapshot();
    EXPECT_EQ(band.Curve.Used, 0) << mute << " filters " << set.Processors.FilterCount;
    EXPECT_EQ(band.Curve.ResponseAt(3.0), 0.0);
  }
}

// The snapshot's stamp follows the band set's designs: the same until the bands are designed
// again, so the curves drawn from it are evaluated only after a change.
TEST_F(ModuleBands, TheSnapshotStampMovesOnlyWithADesign) {
  PellaryShapeGraph graph;
  graph.BandSet = &set;
  // 0 stands for no snapshot yet, so a design never carries that stamp here.
  EXPECT_EQ(graph.GetSnapshotStamp(), 0u);
  graph.TakeSnapshot();
  const std::uint64_t first = graph.GetSnapshotStamp();
  EXPECT_NE(first, 0u);
  graph.TakeSnapshot();
  EXPECT_EQ(graph.GetSnapshotStamp(), first);
  const double before = graph.ResponseAt(3.0);
  set.GetBandList().Bands[0]->Y = 12.0;
  set.GetBandList().Bands[0]->RefreshProcessingValues();
  set.Changed = true;
  graph.TakeSnapshot();
  EXPECT_NE(graph.GetSnapshotStamp(), first);
  // The peak at 1 kHz goes from 6 to 12 dB while the other bands stay as they were, so the curve
  // rises there by about 6 dB; 5 leaves a margin.
  EXPECT_GT(graph.ResponseAt(3.0), before + 5.0);
}

TEST_F(ModuleBands, BeforeARateAndWithTheLockBusy) {
  PellaryBandSet empty;
  PellaryShapeGraph graph;
  graph.BandSet = &empty;
  graph.TakeSnapshot();
  // Before a rate the whole set is drawn flat, as it sounds.
  EXPECT_EQ(graph.ResponseAt(3.0), 0.0);
  // This curve has taken no snapshot at all, and it is flat too.
  EXPECT_EQ(set.GetBandList().Bands[1]->Curve.ResponseAt(3.0), 0.0);
  // A change while the lock is held elsewhere keeps the last design and the flag for the next paint.
  graph.BandSet = &set;
  graph.TakeSnapshot();
  const double before = graph.ResponseAt(3.0);
  set.GetBandList().Bands[0]->Y = 12.0;
  set.GetBandList().Bands[0]->RefreshProcessingValues();
  set.Changed = true;
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    lock.Lock(true, true);
    held = true;
    while (!release) std::this_thread::yield();
    lock.Unlock(true);
  });
  while (!held) std::this_thread::yield();
  // These checks let the test go on after a failure, so the holder is still released and joined.
  EXPECT_FALSE(set.UpdateFilters());
  EXPECT_TRUE(set.Changed.load());
  release = true;
  holder.join();
  graph.TakeSnapshot();
  EXPECT_GT(graph.ResponseAt(3.0), before + 5.0);
}

TEST_F(ModuleBands, AMonoModuleReadsTheFirstCascadeOfAnUnlinkedFilter) {
  set.SetFormat(1, Rate);
  PellaryShapeGraph graph;
  graph.BandSet = &set, graph.Channel = 1;
  graph.TakeSnapshot();
  // Channel 1 of a mono set has no cascade of its own. Marking the copies unlinked makes the graph
  // look for one, and it has to fall back to the first instead of reading past the end.
  for (std::int32_t u = 0; u < graph.Used; ++u) graph.Copies[u]->Unlinked = true;
  EXPECT_TRUE(std::isfinite(graph.ResponseAt(3.0)));
}

// The audio thread designs only when the band lock is free; a dragging thread and the GUI thread's
// snapshots share that lock.
TEST(ModuleShapeGraphThreads, DraggingPaintingAndDesigningTogether) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  for (int i = 0; i < 4; ++i) AddBand(set, PellaryBandType::Peak, 200.0 * (i + 1), 3.0);
  set.SetFormat(2, Rate);
  std::atomic<bool> done{false};
  std::atomic<int> designs{0}, busy{0};
  std::thread audio([&] {
    while (!done) {
      // The flag is read and cleared in one step before the design, so a change announced while
      // the design runs is not wiped out here afterwards.
      if (!set.Changed.exchange(false)) continue;
      (set.UpdateFilters() ? designs : busy)++;
    }
  });
  std::thread dragger([&] {
    for (int step = 0; step < 3000; ++step) {
      lock.Lock(true, true);
      // The four bands take turns, and the gain sweeps from -20 to 19 dB. Values are written under
      // the lock, and Changed is set only after they are complete.
      PellaryBand& band = *set.GetBandList().Bands[step % 4];
      band.Y = (step % 40) - 20.0;
      band.RefreshProcessingValues();
      lock.Unlock(true);
      set.Changed = true;
    }
  });
  PellaryShapeGraph graph;
  graph.BandSet = &set;
  for (int paint = 0; paint < 200; ++paint) {
    graph.TakeSnapshot();
    for (double x = 1.5; x < 4.3; x += 0.3) ASSERT_FALSE(std::isnan(graph.ResponseAt(x)));
  }
  // The audio loop ends only through done, so the dragger finishes first, then the flag is set,
  // then the audio thread can be joined.
  dragger.join();
  done = true;
  audio.join();
  EXPECT_GE(designs + busy, 0);
}

TEST_F(ModuleBands, CurvesOfTheWholeSetAndOfOneBand) {
  GraphGoldenStyle style;
  ASSERT_TRUE(style.loaded);
  YBitmap bitmap(YSize{600, 300});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  drawer.FillRectangle({0, 0, 599, 299}, 0xFF161C24u, kPaintAlphaBlend);
  FakeElementOwner owner;
  owner.plot = {0, 0, 599, 299};
  PellaryShapeGraph whole;
  whole.BandSet = &set;
  PellaryBand& band = *set.GetBandList().Bands[0];
  band.Curve.BandSet = &set;
  // Both curves go onto the same bitmap, the band's over the whole set's, so the golden image
  // depends on this order.
  for (auto [source, color, fill] : {std::tuple<YEqShapeSource*, std::uint32_t, float>{&whole, 0xFF40A0FFu, 0.4f},
                                     {&band.Curve, 0xFFFFA040u, 0.3f}}) {
    EqShapeCurve curve;
    curve.Source = source;
    curve.OwnColor = color;
    curve.FillAlpha = fill;
    owner.Add(curve);
    curve.Paint(owner, drawer);
    // The curve lives for one turn of the loop and the owner for the whole test, so the two are
    // parted before the curve is destroyed.
    owner.RemoveElement(curve);
    curve.Owner = nullptr;
  }
  GoldenImages::ExpectMatchesGolden(bitmap, "module_shape_curves");
}

}  // namespace

}  // namespace shape_graph_test
