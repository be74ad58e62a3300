#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YSonogramLayer.h"
#include "gui/controls/display/DisplayFixtures.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/analysis/ColorBlend.h"
#include "gui/editors/analysis/Sonogram.h"
#include "gui/editors/analysis/SpectrumColumnReader.h"
#include "tests/support/RecordingDrawer.h"

namespace sonogram_test {

namespace {

constexpr std::uint32_t kColors[5] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00, 0xFFFFFFFF};

// Keeps the blits with the strip they came from.
class BlitDrawer : public RecordingDrawer {
 public:
  struct Blit {
    YRect rect;
    const YBitmap* strip;
    YPoint source;
    std::uint32_t opacity;
    std::int32_t mode;
  };
  std::vector<Blit> blits;
  std::uint32_t style1 = 0xFF808080;

  std::uint32_t GetStyleColor(std::int32_t index) override { return index == 1 ? style1 : 0; }
  void BitBlt(const YRect& rect, const YBitmap& source, YPoint origin, std::uint32_t opacity,
              std::int32_t mode) override {
    blits.push_back({rect, &source, origin, opacity, mode});
  }
};

// A layer whose frames come from a function of the frame number.
struct ScriptedSonogram : YSonogramLayer {
  std::function<float(int frame, int point)> spectrum = [](int, int) { return 0.0f; };
  int frames = 0;
  YAnalyzerChannel fed;
  void FillSpectrum(float* s) override {
    for (int i = 0; i < kPoints; ++i) s[i] = spectrum(frames, i);
    ++frames;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) OnSpectrumReady(fed);
  }
};

float FromDecibels(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

struct Fixture {
  std::unique_ptr<YSpectrumAnalyzer> analyzer = std::make_unique<YSpectrumAnalyzer>();
  ScriptedSonogram layer;
  Sonogram sonogram{layer};
  FakeElementOwner owner;
  BlitDrawer drawer;

  Fixture(std::int32_t width, std::int32_t height) {
    analyzer->displayFloorDb = -60.0;
    layer.owner = analyzer.get();
    layer.SetVisible(true);
    owner.plot = YRect{10, 20, 10 + width - 1, 20 + height - 1};
  }
  void Paint() {
    drawer.blits.clear();
    sonogram.Paint(owner, drawer);
  }
  // The colour of pixel column x of stored row r.
  std::uint32_t Pixel(std::int32_t row, std::int32_t x) const {
    return sonogram.GetStrip(row / Sonogram::kStripRows)->GetPixel(x, row % Sonogram::kStripRows);
  }
};

}  // namespace

TEST(Sonogram, PaletteColourBlendsTheFiveLevelColours) {
  auto blend = [](std::uint32_t lo, std::uint32_t hi, std::uint32_t t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      out |= ((((hi >> shift) & 0xFF) * t + ((lo >> shift) & 0xFF) * (255 - t)) >> 8) << shift;
    }
    return out;
  };
  struct Case {
    float level;
    std::uint32_t expected;
  } cases[] = {
      {0.0f, kColors[0]},
      {-3.0f, kColors[0]},
      {std::numeric_limits<float>::quiet_NaN(), kColors[0]},
      {0.2f, kColors[1]},
      // g = 0.5: t = 128, Color1 weighted 128 and Color0 127.
      {0.1f, blend(kColors[0], kColors[1], 128)},
      {0.5f, blend(kColors[2], kColors[3], 128)},
      {0.79f, blend(kColors[3], kColors[4], 242)},
      // Scaled by 5, not 4: from 0.8 on every level is the last colour.
      {0.8f, kColors[4]},
      {1.0f, kColors[4]},
      {7.0f, kColors[4]},
  };
  for (const Case& c : cases) EXPECT_EQ(Sonogram::PaletteColour(kColors, c.level), c.expected) << c.level;
}

// The table a painter keeps against the colour of each level worked out afresh, over levels
// across the palette, between its steps and outside it, for one set of colours and then another.
TEST(Sonogram, AKeptPaletteGivesEveryLevelsColourAndFollowsNewColours) {
  const std::uint32_t others[5] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF, 0x01020304};
  YLevelPalette palette;
  for (const std::uint32_t* colors : {kColors, others, others, kColors}) {
    palette.Use(colors);
    for (float level = -0.1f; level <= 1.1f; level += 0.00037f)
      ASSERT_EQ(palette.Colour(level), Sonogram::PaletteColour(colors, level)) << level;
    for (float level : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 0.2f, 0.4f, 0.6f, 0.8f})
      EXPECT_EQ(palette.Colour(level), Sonogram::PaletteColour(colors, level)) << level;
  }
}

// A ramp's kept mixes against the two neighbours mixed afresh, byte by byte, at every place over
// the ramp, on its colours, between them and past both ends.
TEST(Sonogram, AColourRampTableGivesTheMixOfTheNeighboursAroundEachPlace) {
  constexpr std::uint32_t kRamp[4] = {0xFF500000, 0x80FF7600, 0x0017B82F, 0xFFFFFFFF};
  const YColorRampTable<3> table(kRamp);
  const auto mixed = [&](double s) {
    s = std::clamp(s, 0.0, 3.0);
    const std::int32_t k = std::min(static_cast<std::int32_t>(s), 2);
    const auto t = static_cast<std::uint32_t>(std::lround((s - k) * 255.0));
    // The ends of a mix are the colours themselves.
    if (t == 0 || t == 255) return kRamp[t == 0 ? k : k + 1];
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t lo = (kRamp[k] >> shift) & 0xFF, hi = (kRamp[k + 1] >> shift) & 0xFF;
      out |= ((hi * t + lo * (255 - t)) >> 8) << shift;
    }
    return out;
  };
  for (double s = -1.0; s <= 4.0; s += 0.000731) ASSERT_EQ(table.At(s), mixed(s)) << s;
  for (double s : {0.0, 1.0, 2.0, 3.0, 1.0 - 1e-12, 2.0 + 1e-12, 0.5 / 255.0, 1e300, -1e300})
    EXPECT_EQ(table.At(s), mixed(s)) << s;
  EXPECT_EQ(table.At(3.0), kRamp[3]);
  EXPECT_EQ(table.At(1.0), kRamp[1]);
}

TEST(Sonogram, TheColumnReaderFollowsThePointsPerColumn) {
  struct Case {
    double perColumn;
    SpectrumColumnReader::Kind kind;
    std::int32_t halfWidth;
  } cases[] = {
      {0.3, SpectrumColumnReader::Kind::Interpolated, -1}, {1.0, SpectrumColumnReader::Kind::Interpolated, -1},
      {2.0, SpectrumColumnReader::Kind::PairMax, 0},       {2.5, SpectrumColumnReader::Kind::PairMax, 0},
      {3.0, SpectrumColumnReader::Kind::PairMax, 0},       {5.12, SpectrumColumnReader::Kind::RangeMax, 2},
      {10.0, SpectrumColumnReader::Kind::RangeMax, 5},     {1e30, SpectrumColumnReader::Kind::RangeMax, 2048},
      {std::numeric_limits<double>::quiet_NaN(), SpectrumColumnReader::Kind::Interpolated, -1},
  };
  for (const Case& c : cases) {
    const SpectrumColumnReader r = SpectrumColumnReader::ForPointsPerColumn(c.perColumn);
    EXPECT_EQ(r.kind, c.kind) << c.perColumn;
    EXPECT_EQ(r.halfWidth, c.halfWidth) << c.perColumn;
  }
  float d[1024] = {};
  d[507] = 1.0f;
  // Point 507 lies between columns at points 504 and 514 ten points apart: only the range
  // maximum over 11 points sees it from 504.
  const double x = 504.2 / 1023.0;
  EXPECT_EQ(SpectrumColumnReader::ForPointsPerColumn(10.0).Read(d, x), 1.0);
  EXPECT_EQ(SpectrumColumnReader::ForPointsPerColumn(2.5).Read(d, x), 0.0);
  EXPECT_EQ(SpectrumColumnReader::ForPointsPerColumn(1.0).Read(d, x), 0.0);
  // Between two points, at the ends and beyond them.
  d[0] = 2.0f, d[1] = 4.0f, d[1023] = 8.0f;
  const SpectrumColumnReader line = SpectrumColumnReader::ForPointsPerColumn(1.0);
  EXPECT_FLOAT_EQ(line.Read(d, 0.25 / 1023.0), 2.5f);
  EXPECT_FLOAT_EQ(line.Read(d, 1.0), 8.0f);
  EXPECT_FLOAT_EQ(line.Read(d, 3.0), 8.0f);
  EXPECT_FLOAT_EQ(line.Read(d, -1.0), 2.0f);
  EXPECT_FLOAT_EQ(line.Read(d, std::numeric_limits<double>::quiet_NaN()), 2.0f);
}

TEST(Sonogram, TheFirstPaintSizesTheRingAndDrawsItInStripRuns) {
  Fixture f(100, 200);
  f.layer.Frames(4);
  EXPECT_EQ(f.layer.GetPendingCount(), 0) << "no frame is queued before the first paint";
  f.Paint();
  EXPECT_EQ(f.layer.GetRowCount(), 200);
  ASSERT_EQ(f.sonogram.GetStripCount(), 4);
  EXPECT_EQ(f.sonogram.GetStrip(3)->GetWidth(), 100);
  EXPECT_EQ(f.sonogram.GetStrip(3)->GetHeight(), 64);
  for (int r : {0, 63, 64, 199}) {
    for (int x : {0, 50, 99}) ASSERT_EQ(f.Pixel(r, x), kColors[0]) << "silent rows are Color0";
  }
  // Runs never cross a strip; the rightmost column is coloured but not drawn.
  struct Expected {
    YRect rect;
    int strip;
    YPoint source;
  } expected[] = {{{10, 20, 108, 83}, 0, {0, 0}},
                  {{10, 84, 108, 147}, 1, {0, 0}},
                  {{10, 148, 108, 211}, 2, {0, 0}},
                  {{10, 212, 108, 219}, 3, {0, 0}}};
  ASSERT_EQ(f.drawer.blits.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const BlitDrawer::Blit& b = f.drawer.blits[i];
    EXPECT_EQ(b.rect, expected[i].rect) << i;
    EXPECT_EQ(b.strip, f.sonogram.GetStrip(expected[i].strip)) << i;
    EXPECT_EQ(b.source, expected[i].source) << i;
    EXPECT_EQ(b.opacity, 0xFFu);
    EXPECT_EQ(b.mode, 1);
  }
}

TEST(Sonogram, TheRingIsDrawnOldestFirstFromTheTop) {
  Fixture f(40, 100);
  f.Paint();
  f.layer.Frames(70);
  f.Paint();
  ASSERT_EQ(f.layer.GetWriteIndex(), 70);
  // Rows 70 … 99, then 0 … 63 and 64 … 69.
  struct Expected {
    YRect rect;
    int strip;
    YPoint source;
  } expected[] = {{{10, 20, 48, 49}, 1, {0, 6}}, {{10, 50, 48, 113}, 0, {0, 0}}, {{10, 114, 48, 119}, 1, {0, 0}}};
  ASSERT_EQ(f.drawer.blits.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(f.drawer.blits[i].rect, expected[i].rect) << i;
    EXPECT_EQ(f.drawer.blits[i].strip, f.sonogram.GetStrip(expected[i].strip)) << i;
    EXPECT_EQ(f.drawer.blits[i].source, expected[i].source) << i;
  }
}

TEST(Sonogram, LevelsComeFromTheFloorOfTheAnalyzer) {
  struct Case {
    double floorDb;
    double db;
    float level;
  } cases[] = {
      {-60.0, -30.0, 0.5f},
      {-120.0, -30.0, 0.75f},
      {-60.0, -80.0, 0.0f},
      {-60.0, 6.0, 1.0f},
      // A floor that leaves no range falls back to −60 dB.
      {0.0, -30.0, 0.5f},
      {-0.5, -30.0, 0.5f},
      {std::numeric_limits<double>::quiet_NaN(), -30.0, 0.5f},
  };
  for (const Case& c : cases) {
    Fixture f(16, 8);
    f.analyzer->displayFloorDb = c.floorDb;
    const float value = FromDecibels(c.db);
    f.layer.spectrum = [value](int, int) { return value; };
    f.Paint();
    f.layer.Frames(1);
    f.Paint();
    const std::uint32_t expected = Sonogram::PaletteColour(kColors, c.level);
    EXPECT_EQ(f.Pixel(0, 0), expected) << c.floorDb << " " << c.db;
    EXPECT_EQ(f.Pixel(0, 15), expected) << c.floorDb << " " << c.db;
  }
  // A spectrum that is not a number is silence.
  Fixture f(16, 8);
  f.layer.spectrum = [](int, int) { return std::numeric_limits<float>::quiet_NaN(); };
  f.Paint();
  f.layer.Frames(1);
  f.Paint();
  EXPECT_EQ(f.Pixel(0, 7), kColors[0]);
}

// Each paint colours what arrived since the last one; a change of what the picture is coloured
// with colours every row again, from the stored spectra.
TEST(Sonogram, NewRowsAreColouredOnceAndChangesColourEverything) {
  Fixture f(64, 200);
  double slope = 0.0;
  f.layer.display.slope = &slope;
  // Odd frames loud, even frames silent.
  f.layer.spectrum = [](int frame, int) { return frame % 2 == 1 ? 1.0f : 0.0f; };
  f.Paint();
  const int first = f.sonogram.GetColouredRowCount();
  EXPECT_EQ(first, 200);
  f.layer.Frames(3);
  f.Paint();
  EXPECT_EQ(f.sonogram.GetColouredRowCount() - first, 3);
  EXPECT_EQ(f.Pixel(0, 5), kColors[0]);
  EXPECT_EQ(f.Pixel(1, 5), kColors[4]);
  f.Paint();
  EXPECT_EQ(f.sonogram.GetColouredRowCount() - first, 3) << "nothing new, nothing coloured";

  // 300 frames between two paints: 256 queued, the last 200 of them in the ring, every row new.
  f.layer.Resize(200);
  f.Paint();
  f.layer.frames = 0;
  f.layer.Frames(300);
  const int before = f.sonogram.GetColouredRowCount();
  f.Paint();
  EXPECT_EQ(f.sonogram.GetColouredRowCount() - before, 200);
  ASSERT_EQ(f.layer.GetWriteIndex(), 56);
  for (int r = 0; r < 200; ++r) {
    const int frame = r >= 56 ? r : r + 200;
    ASSERT_EQ(f.Pixel(r, 10), kColors[frame % 2 == 1 ? 4 : 0]) << "row " << r;
  }

  struct Change {
    const char* name;
    std::function<void()> apply;
  } changes[] = {
      {"tilt", [&] { slope = 3.0; }},
      {"view", [&] { f.owner.viewEnd = 0.5; }},
      {"width", [&] { f.owner.plot.right -= 4; }},
      {"floor", [&] { f.analyzer->displayFloorDb = -90.0; }},
      {"palette", [&] { f.analyzer->levelColors[2] = 0xFF00FF00; }},
  };
  for (const Change& c : changes) {
    const int at = f.sonogram.GetColouredRowCount();
    c.apply();
    f.Paint();
    EXPECT_EQ(f.sonogram.GetColouredRowCount() - at, 200) << c.name;
  }
  EXPECT_EQ(f.sonogram.GetStrip(0)->GetWidth(), 60);
}

TEST(Sonogram, AHeightChangeKeepsTheSurvivingRowsAndRestartsTheRing) {
  Fixture f(32, 200);
  f.layer.spectrum = [](int frame, int) { return frame < 120 ? 1.0f : 0.0f; };
  f.Paint();
  f.layer.Frames(150);
  f.Paint();
  f.owner.plot.bottom = f.owner.plot.top + 99;
  f.Paint();
  EXPECT_EQ(f.layer.GetRowCount(), 100);
  EXPECT_EQ(f.layer.GetWriteIndex(), 0);
  EXPECT_EQ(f.sonogram.GetStripCount(), 2);
  for (int r = 0; r < 100; ++r) ASSERT_EQ(f.Pixel(r, 3), kColors[4]) << "row " << r << " kept frame " << r;
  // Drawn from row 0 now, the ring's new start.
  ASSERT_FALSE(f.drawer.blits.empty());
  EXPECT_EQ(f.drawer.blits[0].source, (YPoint{0, 0}));
  EXPECT_EQ(f.drawer.blits[0].strip, f.sonogram.GetStrip(0));
}

// The column that covers a narrow peak shows it at any zoom.
TEST(Sonogram, ZoomedOutColumnsKeepNarrowPeaks) {
  Fixture f(100, 4);
  // 10 points per column: column 50 covers points 499 … 509.
  f.owner.viewEnd = 1000.0 / 1024.0;
  f.layer.spectrum = [](int, int point) { return point == 507 ? 1.0f : 0.0f; };
  f.Paint();
  f.layer.Frames(1);
  f.Paint();
  for (int x = 0; x < 100; ++x) EXPECT_EQ(f.Pixel(0, x), kColors[x == 50 ? 4 : 0]) << "column " << x;
}

TEST(Sonogram, TheBlitAlphaComesFromTheOpacityAndTheStyleColour) {
  struct Case {
    float opacity;
    std::uint32_t style;
    std::uint32_t alpha;
  } cases[] = {
      {1.0f, 0xFF000000, 255}, {0.5f, 0xFF000000, 127}, {1.0f, 0x80FFFFFF, 128},
      {0.0f, 0xFF000000, 0},
      // Stored alphas are not bounded: beyond 1 stays opaque rather than wrapping round.
      {1.5f, 0xFF000000, 255},   {std::numeric_limits<float>::quiet_NaN(), 0xFF000000, 0},
  };
  for (const Case& c : cases) {
    Fixture f(8, 8);
    f.layer.look.opacity = c.opacity;
    f.drawer.style1 = c.style;
    f.Paint();
    ASSERT_FALSE(f.drawer.blits.empty());
    EXPECT_EQ(f.drawer.blits[0].opacity, c.alpha) << c.opacity;
  }
}

TEST(Sonogram, DegeneratePlotsAndASwitchedOffSonogram) {
  // One column: coloured at the left end of the view, and not drawn (the blit ends a column
  // before the plot's right edge).
  Fixture one(1, 10);
  one.owner.viewStart = 0.25;
  one.layer.spectrum = [](int, int point) { return point == 256 ? 1.0f : 0.0f; };
  one.Paint();
  one.layer.Frames(1);
  one.Paint();
  EXPECT_EQ(one.sonogram.GetStrip(0)->GetWidth(), 1);
  EXPECT_EQ(one.Pixel(0, 0), kColors[4]);
  for (const BlitDrawer::Blit& b : one.drawer.blits) EXPECT_LT(b.rect.right, b.rect.left);

  // No columns or no rows: nothing coloured or drawn, the stored rows stay.
  Fixture f(20, 10);
  f.Paint();
  f.layer.Frames(2);
  for (const YRect plot : {YRect{10, 20, 9, 29}, YRect{10, 20, 29, 19}, YRect{10, 20, -50, -50}}) {
    f.owner.plot = plot;
    const int coloured = f.sonogram.GetColouredRowCount();
    f.Paint();
    EXPECT_TRUE(f.drawer.blits.empty());
    EXPECT_EQ(f.sonogram.GetColouredRowCount(), coloured);
    EXPECT_EQ(f.layer.GetRowCount(), 10);
  }
  // Back to a real plot: the rows that came meanwhile are coloured.
  f.owner.plot = YRect{10, 20, 29, 29};
  const int coloured = f.sonogram.GetColouredRowCount();
  f.Paint();
  EXPECT_EQ(f.sonogram.GetColouredRowCount() - coloured, 2);

  // Switched off: nothing drawn and the pixels freed; on again it starts from an empty ring.
  f.layer.SetVisible(false);
  f.layer.Clear();
  f.Paint();
  EXPECT_TRUE(f.drawer.blits.empty());
  EXPECT_EQ(f.sonogram.GetStripCount(), 0);
  f.layer.SetVisible(true);
  f.Paint();
  EXPECT_EQ(f.layer.GetRowCount(), 10);
  EXPECT_EQ(f.sonogram.GetStripCount(), 1);
  EXPECT_FALSE(f.drawer.blits.empty());
}

// The feed queues on its thread and a set-up on another clears the sonogram, while the GUI
// thread paints: the ring is never freed under a paint, and the feed never waits.
TEST(SonogramThreads, PaintsWhileFedAndCleared) {
  Fixture f(64, 80);
  f.layer.spectrum = [](int frame, int point) { return (frame + point) % 7 == 0 ? 1.0f : 0.01f; };
  std::atomic<bool> done{false};
  std::atomic<int> fed{0};
  std::thread feeder([&] {
    while (!done) {
      f.layer.Frames(1);
      ++fed;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  std::thread setup([&] {
    while (!done) {
      f.layer.Clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  for (int i = 0; i < 200; ++i) {
    f.Paint();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  done = true;
  feeder.join();
  setup.join();
  EXPECT_GT(fed.load(), 0);
}

}  // namespace sonogram_test
