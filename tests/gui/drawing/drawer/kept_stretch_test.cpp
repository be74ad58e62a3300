/*
 * Checks that stretched, turned and arc-shaped draws leave the right pixels whether their samples
 * are computed afresh or taken from those the source bitmap keeps. The pixel checks fill a target
 * with seeded random pixels, work out the expected result from a copy of it, draw through
 * YDrawerToYBitmap and compare. The source's KeptStretches().Count() then tells whether samples
 * were kept or shared, which the pixels alone can't show. Order matters: a draw on a fresh source
 * may fill its store, and later draws reuse it. The closing tests check the limits, including a
 * pixel budget that all images share.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/StretchKernels.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/RotatedMapping.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YKeptStretches.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace kept_stretch_test {

namespace {

using namespace StretchTest;

// What an uncut stretch of the region into the destination must leave at every pixel: the
// scalar sampler's value at the pixel's single-precision position, blended in the mode.
std::function<std::uint32_t(std::int32_t, std::int32_t)> Expected(const YBitmap& before, const YBitmap& source,
                                                                 const YRect& destination, const YRect& region,
                                                                 std::int32_t mode, std::uint32_t opacity,
                                                                 const YRect& clip = YRect{0, 0, 9999, 9999}) {
  // The bitmaps are captured by reference, so both must outlive the returned function, and before
  // must hold the pixels from ahead of the draw. The rectangles are copied, which lets callers
  // pass temporaries such as the default clip.
  return [&before, &source, destination, region, mode, opacity, clip](std::int32_t x, std::int32_t y) {
    std::uint32_t pixel = before.GetPixel(x, y);
    // Rectangles include their right and bottom edges, so a pixel at destination.right is still
    // drawn and only those beyond it stay as they were.
    if (x < destination.left || x > destination.right || y < destination.top || y > destination.bottom) return pixel;
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return pixel;
    // The step divides distance between edge pixels, not widths, so the last pixel lands exactly
    // on the region's last one. For columns 3 to 203 and a region of 0 to 36 it is 36 / 200 =
    // 0.18, and column 203 samples at 200 * 0.18 = 36.
    const float stepX = static_cast<float>(region.right - region.left) / static_cast<float>(destination.right - destination.left);
    const float stepY = static_cast<float>(region.bottom - region.top) / static_cast<float>(destination.bottom - destination.top);
    // The position is multiplied out from the left edge for each pixel, not summed step by step,
    // so no rounding error builds up across a row. The arithmetic stays in float because the
    // comparison is exact and doubles could give other weights.
    const std::uint32_t sample =
        source.SampleBilinear(static_cast<float>(x - destination.left) * stepX + static_cast<float>(region.left),
                              static_cast<float>(y - destination.top) * stepY + static_cast<float>(region.top));
    // The mode is known only at run time while BlendSample needs it as a type, so the visitor
    // picks the type and the lambda blends into pixel in place.
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { PaintBlend::BlendSample<Blend>(pixel, sample, opacity); });
    return pixel;
  };
}

// Draws the stretch onto a random target and checks every pixel of it.
void ExpectStretchDrawnExactly(const YBitmap& source, const YRect& destination, const YRect& region,
                               std::int32_t mode, std::uint32_t opacity, std::uint32_t seed) {
  // A destination may be far larger than this target; only the part that falls inside these 700 by
  // 120 pixels is then compared.
  YBitmap target(YSize{700, 120});
  FillRandomly(target, seed);
  // The copy has to be taken before the draw, since blending depends on the pixel that was there
  // and the draw overwrites it.
  const YBitmap before(target);
  YDrawerToYBitmap(nullptr, nullptr, &target).StretchBlt(destination, source, region, opacity, mode);
  EXPECT_EQ(Differences(target, Expected(before, source, destination, region, mode, opacity)), "");
}

// One kind of stretch: size is the drawn width and height in pixels, while region holds inclusive
// corners in the 37 by 23 source, so {0, 0, 36, 22} is all of it.
struct KeptRow {
  const char* name;
  YSize size;
  YRect region;
  std::int32_t mode;
  std::uint32_t opacity;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const KeptRow& row, std::ostream* out) { *out << row.name; }

class KeptStretch : public testing::TestWithParam<KeptRow> {};

// The first draw keeps the samples, the next ones at other places blend them: each is the
// sampler's value blended at its position, and one copy is kept for the size.
TEST_P(KeptStretch, EveryDrawAtTheSizeIsTheSamplersValueBlended) {
  const KeptRow& row = GetParam();
  const RandomBitmap source(37, 23, 12);
  const YPoint places[] = {{0, 0}, {5, 3}, {1, 17}};
  // Each place gets a target with other random pixels, so kept samples that had taken in anything
  // of the first target would show up as differences in the later draws.
  std::uint32_t seed = 40;
  for (const YPoint at : places) {
    SCOPED_TRACE(testing::Message() << "at " << at.x << ',' << at.y);
    // The size stays the same at each place and the - 1 makes the edges inclusive: a width of 600
    // at x = 5 ends at column 604, still inside the 700-wide target.
    const YRect destination{at.x, at.y, at.x + row.size.width - 1, at.y + row.size.height - 1};
    ExpectStretchDrawnExactly(source, destination, row.region, row.mode, row.opacity, seed++);
  }
  // Three draws leaving one entry shows that the place and the target are no part of what
  // identifies a kept stretch.
  EXPECT_EQ(source.KeptStretches().Count(), 1u);
}

// The rows cover steps below and above one pixel: 600 columns over 0 to 36 step by 36 / 599, about
// 0.06, while 20 columns step by 36 / 19, about 1.89. Others start the region away from 0, so that
// its offset counts, or vary mode and opacity, which are applied after sampling.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeptStretch,
    testing::Values(KeptRow{"EnlargedWiderThanAStrip", {600, 90}, {0, 0, 36, 22}, kPaintAlphaBlend, 255},
                    KeptRow{"Reduced", {20, 11}, {0, 0, 36, 22}, kPaintAlphaBlend, 255},
                    KeptRow{"ARegionAtHalfOpacity", {64, 64}, {3, 2, 30, 20}, kPaintAlphaBlend, 128},
                    KeptRow{"OneRowTall", {50, 1}, {0, 0, 36, 22}, kPaintAlphaBlend, 200},
                    KeptRow{"Added", {45, 30}, {1, 1, 35, 21}, kPaintAdd, 200},
                    KeptRow{"Darkened", {45, 30}, {0, 0, 36, 22}, kPaintDarken, 255},
                    KeptRow{"Copied", {20, 11}, {0, 0, 36, 22}, kPaintCopy, 255},
                    KeptRow{"CopiedEnlargedAtHalfOpacity", {300, 70}, {3, 2, 30, 20}, kPaintCopy, 128}));

// What a stretch cut by the clip leaves: the scalar sampler's value at the positions the clipping
// gives its pixels (moved along with a cut at the left or top), blended in the mode.
std::function<std::uint32_t(std::int32_t, std::int32_t)> ExpectedCut(const YBitmap& before, const YBitmap& source,
                                                                    const YRect& destination, const YRect& region,
                                                                    const YRect& clip, std::uint32_t opacity) {
  // The clipping works on this copy and fills stretch with the area left to draw, the steps and
  // the source position of its first pixel. When it reports that nothing is left, the returned
  // function gives back each pixel unchanged.
  YRect cut = destination;
  YStretchArea stretch{};
  const bool drawn = ClipStretch(cut, clip, source.GetWidth(), source.GetHeight(), static_cast<float>(region.left),
                                 static_cast<float>(region.top), static_cast<float>(region.right),
                                 static_cast<float>(region.bottom), stretch);
  return [&before, &source, drawn, stretch, opacity](std::int32_t x, std::int32_t y) {
    std::uint32_t pixel = before.GetPixel(x, y);
    const YRect& area = stretch.area;
    if (!drawn || x < area.left || x > area.right || y < area.top || y > area.bottom) return pixel;
    // Positions count from the cut area's own corner, not from the destination's as in Expected.
    // Both describe the same place, but float sums from another start can round differently, and
    // an exact comparison would notice.
    const std::uint32_t sample =
        source.SampleBilinear(static_cast<float>(x - area.left) * stretch.stepX + stretch.sourceLeft,
                              static_cast<float>(y - area.top) * stretch.stepY + stretch.sourceTop);
    // The mode is fixed here, so this expectation fits only draws made with kPaintAlphaBlend.
    PaintBlend::BlendSample<PaintBlend::AlphaBlend>(pixel, sample, opacity);
    return pixel;
  };
}

// Cut at the right or bottom, a draw takes the kept samples it reaches, at the positions of the
// uncut stretch; cut at the left or top, it samples from positions moved along with the cut, as
// it always did: the kept samples where every moved position falls on the same pair at the same
// weight, its own samples elsewhere.
TEST(KeptStretchCut, ACutDrawSamplesAsItAlwaysDid) {
  const RandomBitmap source(37, 23, 7);
  const YRect destination{3, 2, 203, 82};
  const YRect region{0, 0, 36, 22};
  // This uncut draw comes first so that source holds the whole stretch before any clipped draw;
  // the assertion after it stops the test if there is nothing to reuse.
  ExpectStretchDrawnExactly(source, destination, region, kPaintAlphaBlend, 255, 1);
  ASSERT_EQ(source.KeptStretches().Count(), 1u);
  const auto drawn = [&](const YBitmap& from, const YRect& clip, YBitmap& target) {
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    drawer.SetClipRect(clip);
    drawer.StretchBlt(destination, from, region, 255, kPaintAlphaBlend);
  };
  // These clips start at 0,0, left of and above the destination's corner at 3,2, so they cut only
  // the right, the bottom or both. The first pixel keeps its position, and Expected with a clip
  // applies.
  for (const YRect& clip : {YRect{0, 0, 100, 119}, YRect{0, 0, 699, 40}, YRect{0, 0, 150, 60}}) {
    YBitmap target(YSize{700, 120});
    FillRandomly(target, 3);
    const YBitmap before(target);
    drawn(source, clip, target);
    EXPECT_EQ(Differences(target, Expected(before, source, destination, region, kPaintAlphaBlend, 255, clip)), "");
  }
  // Cuts a pixel apart at the left and the top, alone and together with a cut at the other end;
  // each drawn from the source that keeps the uncut copy and from a fresh one.
  std::int32_t keptByAFreshSource = 0;
  std::int32_t sampledByAFreshSource = 0;
  // For a cut of 20 the clips start at column 23, at row 22, and at column 23 with row 12. Halving
  // is in whole numbers, so at a cut of 1 the third clip leaves the top uncut and trims only the
  // left, right and bottom.
  for (std::int32_t cut = 1; cut <= 40; ++cut) {
    for (const YRect& clip : {YRect{3 + cut, 0, 699, 119}, YRect{0, 2 + cut, 699, 119},
                              YRect{3 + cut, 2 + cut / 2, 150, 60}}) {
      SCOPED_TRACE(testing::Message() << "clip " << clip.left << ',' << clip.top << ',' << clip.right);
      // Made anew for each clip with the arguments of source, so it has the same pixels but an
      // empty store. Its count after one draw therefore tells what that single clip led to.
      const RandomBitmap fresh(37, 23, 7);
      for (const YBitmap* from : {static_cast<const YBitmap*>(&source), static_cast<const YBitmap*>(&fresh)}) {
        YBitmap target(YSize{700, 120});
        FillRandomly(target, 3);
        const YBitmap before(target);
        drawn(*from, clip, target);
        ASSERT_EQ(Differences(target, ExpectedCut(before, *from, destination, region, clip, 255)), "");
      }
      // The conditional selects one of the two counters and the increment applies to it: one entry
      // means the cut draw went through kept samples, none means it sampled for itself.
      ++(fresh.KeptStretches().Count() == 1 ? keptByAFreshSource : sampledByAFreshSource);
    }
  }
  // Both ways are taken.
  EXPECT_GT(keptByAFreshSource, 0);
  // Together with the check above, this makes sure the comparisons in the loop covered both paths;
  // with either counter at 0, one path would have gone unchecked.
  EXPECT_GT(sampledByAFreshSource, 0);
  // None of the cut draws added an entry of its own to the source that already held the uncut
  // stretch.
  EXPECT_EQ(source.KeptStretches().Count(), 1u);
}

// A turned blit drawn again at its angle and size blends the kept samples: under any clip, each
// pixel the source reaches is the sampler's value there blended, every other one untouched.
TEST(KeptTurnedCopy, EveryDrawAtTheAngleIsTheSamplersValueBlended) {
  const RandomBitmap source(31, 27, 9);
  const YRect region{0, 0, 30, 26};
  // The angles are in radians and include a negative one and a quarter turn, pi / 2 in single
  // precision.
  const float angles[] = {0.3f, 1.0f, -2.5f, 1.5707964f};
  for (const float angle : angles) {
    for (const YRect& clip : {YRect{0, 0, 699, 119}, YRect{30, 20, 80, 70}}) {
      for (const YPoint at : {YPoint{10, 5}, YPoint{21, 14}}) {
        SCOPED_TRACE(testing::Message() << "angle " << angle << " clip " << clip.left << " at " << at.x);
        const YRect destination{at.x, at.y, at.x + 79, at.y + 69};
        YBitmap target(YSize{700, 120});
        FillRandomly(target, 11);
        // Starting from a copy of the target means that pixels the mapping never visits are
        // expected to stay as they were.
        YBitmap expected(target);
        // The mapping runs over the whole destination and the clip is applied inside the callback,
        // so a pixel's source position can't depend on the clip. The limits 30 and 26 are the
        // region's right and bottom edges.
        VisitRotatedPixels(destination, destination, 0.0f, 0.0f, 30.0f, 26.0f, angle,
                           [&](std::int32_t x, std::int32_t y, float sx, float sy) {
                             if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
                             std::uint32_t pixel = expected.GetPixel(x, y);
                             // The opacity of 200 must match the one passed to RotatedBlt below.
                             PaintBlend::BlendSample<PaintBlend::AlphaBlend>(pixel, source.SampleBilinear(sx, sy), 200);
                             expected.SetPixel(x, y, pixel);
                           });
        YDrawerToYBitmap drawer(nullptr, nullptr, &target);
        drawer.SetClipRect(clip);
        drawer.RotatedBlt(destination, source, region, angle, 200, kPaintAlphaBlend);
        EXPECT_EQ(FirstDifference(target, expected), -1);
      }
    }
  }
  // Four angles, two clips and two places make 16 draws but only four entries: the angle calls for
  // a new one, the clip and the place do not.
  EXPECT_EQ(source.KeptStretches().Count(), std::size(angles));
}

// An arc drawn again at its angles and size blends the kept samples: the pixels and samples a Copy
// of the same arc writes (not kept), each blended, under any clip.
TEST(KeptArc, EveryDrawOfTheArcBlendsWhatACopyOfItWrites) {
  const RandomBitmap source(24, 24, 21);
  const YRect region{0, 0, 23, 23};
  const double ranges[][2] = {{0.5, 4.0}, {3.14159, 6.28318}, {0.0, 6.2}};
  for (const auto& range : ranges) {
    for (const YRect& clip : {YRect{0, 0, 699, 119}, YRect{0, 0, 60, 50}, YRect{30, 25, 699, 119}}) {
      for (const YPoint at : {YPoint{4, 3}, YPoint{17, 9}}) {
        SCOPED_TRACE(testing::Message() << "range " << range[0] << " clip " << clip.left << ',' << clip.right << " at "
                                        << at.x);
        const YRect destination{at.x, at.y, at.x + 90, at.y + 80};
        // The sentinel marks pixels the arc doesn't write. The copy runs under the same clip as
        // the blended draw, so both reach the same pixels.
        Filled copied(700, 120, kSentinel);
        YDrawerToYBitmap copier(nullptr, nullptr, &copied);
        copier.SetClipRect(clip);
        // Copy at full opacity leaves the samples themselves in the bitmap, ready to be blended by
        // hand below.
        copier.StretchBltArc(destination, source, region, range[0], range[1], 255, kPaintCopy);
        YBitmap target(YSize{700, 120});
        FillRandomly(target, 13);
        YBitmap expected(target);
        for (std::int32_t y = 0; y < 120; ++y) {
          for (std::int32_t x = 0; x < 700; ++x) {
            // A pixel still holding the sentinel lies outside the arc or the clip, so the expected
            // bitmap keeps its old value there.
            if (copied.GetPixel(x, y) == kSentinel) continue;
            std::uint32_t pixel = expected.GetPixel(x, y);
            PaintBlend::BlendSample<PaintBlend::AlphaBlend>(pixel, copied.GetPixel(x, y), 180);
            expected.SetPixel(x, y, pixel);
          }
        }
        YDrawerToYBitmap drawer(nullptr, nullptr, &target);
        drawer.SetClipRect(clip);
        drawer.StretchBltArc(destination, source, region, range[0], range[1], 180, kPaintAlphaBlend);
        EXPECT_EQ(FirstDifference(target, expected), -1);
      }
    }
  }
  // One entry for each of the three angle ranges, although each was drawn six times; the Copy
  // draws into copied added none.
  EXPECT_EQ(source.KeptStretches().Count(), std::size(ranges));
}

// The parameter carries a function that alters the source between two otherwise equal draws.
class KeptStretchChange : public testing::TestWithParam<BitmapChangeRow> {};

// However the source's pixels change, the next draw samples the new ones.
TEST_P(KeptStretchChange, TheNextDrawSamplesTheNewPixels) {
  RandomBitmap source(37, 23, 12);
  const YRect destination{2, 2, 121, 61};
  const YRect region{0, 0, 36, 22};
  // This draw gives the source samples to keep. Without it the draw after the change would have
  // nothing outdated to pick up, and the test would prove nothing.
  ExpectStretchDrawnExactly(source, destination, region, kPaintAlphaBlend, 255, 1);
  GetParam().change(source);
  // The expectation is computed from the source as it is now, so samples kept before the change
  // would differ from it.
  ExpectStretchDrawnExactly(source, destination, region, kPaintAlphaBlend, 255, 2);
}

// Each row changes the pixels by another route, and a route that left the old samples in use would
// fail under its own row. Many rows keep the size at 37 by 23, so a changed size can't be what
// gives the change away. The region must still fit afterwards, which is why the resized bitmap is
// larger, 40 by 30.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptStretchChange,
    testing::Values(BitmapChangeRow{"DrawnInto",
                              [](YBitmap& source) {
                                YDrawerToYBitmap(nullptr, nullptr, &source).FillRectangle({4, 3, 30, 15}, 0x80FF2000,
                                                                                          kPaintAlphaBlend);
                              }},
                    BitmapChangeRow{"ResizedAndRefilled",
                              [](YBitmap& source) {
                                source.SetSize(YSize{40, 30});
                                FillRandomly(source, 99);
                              }},
                    BitmapChangeRow{"Assigned", [](YBitmap& source) { source.Assign(RandomBitmap(37, 23, 55)); }},
                    BitmapChangeRow{"SetPixelByPixel", [](YBitmap& source) { FillRandomly(source, 77); }},
                    BitmapChangeRow{"ReloadedInPlace",
                              [](YBitmap& source) {
                                // The image goes through PNG data in memory; saved is declared
                                // before reading and so outlives it.
                                YMemoryStream saved;
                                RandomBitmap(37, 23, 31).SavePNG(saved);
                                YMemoryStream reading;
                                reading.Attach(saved.GetData(), saved.GetSize());
                                source.LoadPNG(reading);
                              }},
                    BitmapChangeRow{"ResampledAtItsSize",
                              [](YBitmap& source) {
                                source.Resample(RandomBitmap(50, 40, 9), YSize{37, 23}, 1);
                              }},
                    BitmapChangeRow{"TurnedHalfWayInPlace",
                              [](YBitmap& source) {
                                // One turn makes the bitmap 23 by 37 and the second brings it back
                                // to 37 by 23, with the pixels in reverse order.
                                source.RotateClockwise();
                                source.RotateClockwise();
                              }},
                    BitmapChangeRow{"Flipped", [](YBitmap& source) { source.FlipVertical(); }},
                    BitmapChangeRow{"Bled", [](YBitmap& source) { source.BleedTransparentColors(); }},
                    BitmapChangeRow{"StretchCopiedInto",
                              [](YBitmap& source) {
                                YRect area{0, 0, 36, 22};
                                source.StretchCopy(area, RandomBitmap(9, 9, 4), 0, 0, 8, 8, 0xFF000000, 1);
                              }},
                    BitmapChangeRow{"CopiedIntoByTheDrawer",
                              [](YBitmap& source) {
                                // Here the source is itself the target of a stretch from another
                                // bitmap, so a draw into it has to count as a change as well.
                                YDrawerToYBitmap(nullptr, nullptr, &source)
                                    .StretchBlt(YRect{0, 0, 36, 22}, RandomBitmap(9, 9, 4), YRect{0, 0, 8, 8}, 255, kPaintCopy);
                              }},
                    BitmapChangeRow{"TurnedCopiedInto",
                              [](YBitmap& source) {
                                YRect area{0, 0, 36, 22};
                                source.RotatedCopy(area, RandomBitmap(9, 9, 4), 0, 0, 8, 8, 0.4f, 0xFF000000);
                              }},
                    BitmapChangeRow{"WrittenThroughAWriter", [](YBitmap& source) {
                                const YBitmapWriter write(source);
                                // The pixels are addressed as one run of 37 * 23 = 851 values, and
                                // every third is overwritten without a call for each pixel. The
                                // writer is gone by the time the next draw samples the bitmap.
                                for (std::int32_t i = 0; i < 37 * 23; i += 3) write.Pixels()[i] = 0xFF00FF00;
                              }}));

// Many sizes keep a few entries; a size past the budget is drawn without a copy.
TEST(KeptStretchBound, AnImageKeepsAFewSizesAndNothingPastTheBudget) {
  const RandomBitmap source(37, 23, 12);
  for (std::int32_t i = 0; i < 40; ++i) {
    // Each step gives a new size, from 101 by 31 up to 608 by 109, so no draw can reuse an earlier
    // entry. The limit is checked after each draw, not just at the end.
    const YRect destination{0, 0, 100 + 13 * i, 30 + 2 * i};
    YBitmap target(YSize{700, 120});
    YDrawerToYBitmap(nullptr, nullptr, &target).StretchBlt(destination, source, {0, 0, 36, 22}, 255, kPaintAlphaBlend);
    ASSERT_LE(source.KeptStretches().Count(), YKeptStretches::kMaxEntries) << i;
  }
  const RandomBitmap other(8, 8, 3);
  // This stretch has 3000 * 3000 = 9,000,000 samples. Its pixels must still be right even though
  // none of them are kept.
  ExpectStretchDrawnExactly(other, {0, 0, 2999, 2999}, {0, 0, 7, 7}, kPaintAlphaBlend, 255, 5);
  EXPECT_EQ(other.KeptStretches().Count(), 0u);
}

// All images together stay within the budget; what one gives back, another may keep.
TEST(KeptStretchBound, AllImagesTogetherStayWithinTheBudget) {
  // One stretch at this size has 2000 * 1500 = 3,000,000 samples, and all of them count towards
  // the budget although the target shows only 700 by 120.
  const YRect destination{0, 0, 1999, 1499};
  // Held by pointer so that it can be destroyed halfway through the test, which gives its share
  // back.
  auto first = std::make_unique<RandomBitmap>(10, 10, 1);
  const RandomBitmap second(10, 10, 2);
  const RandomBitmap third(10, 10, 3);
  const std::int64_t before = YKeptStretches::AllKeptPixels();
  // The total may already include other living bitmaps, so the test first makes sure that two
  // stretches of 3,000,000 still fit.
  ASSERT_LE(before, YKeptStretches::kBudgetPixels - 2 * 3000000);
  ExpectStretchDrawnExactly(*first, destination, {0, 0, 9, 9}, kPaintAlphaBlend, 255, 1);
  ExpectStretchDrawnExactly(second, destination, {0, 0, 9, 9}, kPaintAlphaBlend, 255, 2);
  ExpectStretchDrawnExactly(third, destination, {0, 0, 9, 9}, kPaintAlphaBlend, 255, 3);
  EXPECT_EQ(first->KeptStretches().Count(), 1u);
  EXPECT_EQ(second.KeptStretches().Count(), 1u);
  // The third is kept only if all three fit on top of what was there before; otherwise it is drawn
  // correctly without an entry.
  EXPECT_EQ(third.KeptStretches().Count(), before + 9000000 <= YKeptStretches::kBudgetPixels ? 1u : 0u);
  EXPECT_LE(YKeptStretches::AllKeptPixels(), YKeptStretches::kBudgetPixels);
  // Destroying the first image frees 3,000,000 pixels. The third then fits beside the second, so
  // after its next draw it has an entry whether or not it had one before.
  first.reset();
  ExpectStretchDrawnExactly(third, destination, {0, 0, 9, 9}, kPaintAlphaBlend, 255, 4);
  EXPECT_EQ(third.KeptStretches().Count(), 1u);
  EXPECT_LE(YKeptStretches::AllKeptPixels(), YKeptStretches::kBudgetPixels);
}

}  // namespace

}  // namespace kept_stretch_test
