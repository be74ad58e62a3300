/*
 * Checks that a bitmap which has kept resampled pixels from a stretched draw drops them once its
 * pixels are written, and that plain reads leave them alone. The parameterised test takes a writer
 * from a table, draws the picture once so a stretch is kept, clears the changed flag, runs the
 * writer and draws again. The second draw is compared with a draw of a fresh copy, so no stored
 * golden image is needed. The order matters: a flag cleared after the write, or a first draw left
 * out, would make the checks meaningless.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderWaveform.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/colors/YColorField.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YKeptFillSpans.h"
#include "gui/drawing/drawer/YKeptLineVisits.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/YImageAdjustment.h"
#include "gui/drawing/images/YKeptStretches.h"
#include "gui/styles/StyleImageAdjustments.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

namespace written_pictures_test {

namespace {

// A picture drawn stretched, as a skin is, at a size whose samples its image keeps.
constexpr YRect kStretched{3, 2, 150, 90};

// Paints onto a new target with the same opaque background each time, so two results differ only
// where the picture's samples differ. As a side effect the picture may keep the stretch, which the
// tests count.
std::unique_ptr<YBitmap> StretchedDraw(const YBitmap& picture) {
  auto target = std::make_unique<YBitmap>(YSize{160, 100});
  target->Fill(0xFF204060);
  // Rectangles include their last row and column, hence the minus one: a 40 x 30 picture gives 0,0
  // to 39,29.
  const YRect whole{0, 0, picture.GetWidth() - 1, picture.GetHeight() - 1};
  YDrawerToYBitmap(nullptr, nullptr, target.get()).StretchBlt(kStretched, picture, whole, 255, kPaintAlphaBlend);
  return target;
}

// The picture as a file read back: an image loaded, as the skin's are.
void Load(YBitmap& picture, const YBitmap& from) {
  YMemoryStream saved;
  from.SavePNG(saved);
  YMemoryStream reading;
  // The second stream is attached to the first one's buffer, so saved has to stay alive until
  // LoadPNG is done.
  reading.Attach(saved.GetData(), saved.GetSize());
  picture.LoadPNG(reading);
}

// Returns a copy by value, because the writers change the picture in place and the earlier pixels
// are still needed for comparison.
std::vector<std::uint32_t> Pixels(const YBitmap& picture) {
  return std::vector<std::uint32_t>(picture.GetPixels(), picture.GetPixels() + picture.GetWidth() * picture.GetHeight());
}

// One channel of 500 samples at 0.05 radians a step: 499 * 0.05 is about 25 radians, or nearly
// four cycles, peaking at 0.9 and so staying within -1 to 1.
std::shared_ptr<YSampleBuffer> Sine() {
  auto sample = std::make_shared<YSampleBuffer>();
  sample->Allocate(1, 500);
  for (std::int32_t i = 0; i < 500; ++i) sample->GetChannel(0)[i] = static_cast<float>(0.9 * std::sin(i * 0.05));
  return sample;
}

struct WriterRow {
  const char* name;
  // Writes the picture as the writer does; the field is there for the control's own pictures.
  std::function<void(YBitmap& picture, YColorField& field)> write;
  // The control's own picture, or null for a picture of 40 x 30 random pixels loaded from a file.
  const YBitmap& (*own)(const YColorField& field) = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const WriterRow& row, std::ostream* out) { *out << row.name; }

class WrittenPicture : public ControlTest, public testing::WithParamInterface<WriterRow> {};

// Whoever writes a picture's pixels, the next stretched draw of it shows the new pixels (not the
// samples its image kept of the old ones), and the picture is marked changed for its texture.
TEST_P(WrittenPicture, AStretchedDrawAfterTheWriteShowsTheNewPixels) {
  LogControl* window = MakeWindow({400, 300});
  auto* field = new YColorField(window, YString("field"));
  YBitmap loaded;
  YBitmap random(YSize{40, 30});
  FillRandomly(random, 5);
  Load(loaded, random);
  const WriterRow& row = GetParam();
  // The drawers read the control's pictures as constant, and so does the GL drawer's texture cache.
  YBitmap& picture = row.own != nullptr ? const_cast<YBitmap&>(row.own(*field)) : loaded;
  StretchedDraw(picture);
  // Without a kept stretch here the final comparison would pass even if writes never discarded
  // anything.
  ASSERT_EQ(picture.KeptStretches().Count(), 1u);
  // Cleared after the setup, so a flag found set later can only come from the writer.
  picture.ClearChanged();
  const std::vector<std::uint32_t> before = Pixels(picture);
  row.write(picture, *field);
  ASSERT_NE(Pixels(picture), before) << "the writer wrote nothing";
  EXPECT_TRUE(picture.IsChanged());
  // A copy keeps no stretches: its draw samples the pixels as they are.
  const YBitmap copy(picture);
  // Minus one means that no pixel differs.
  EXPECT_EQ(FirstDifference(*StretchedDraw(picture), *StretchedDraw(copy)), -1);
}

// A new row must change at least one pixel, or the test stops at its check for that. A row with
// its own picture must render into the very bitmap its getter returns, as the reference is taken
// before the write.
INSTANTIATE_TEST_SUITE_P(
    Writers, WrittenPicture,
    testing::Values(
        WriterRow{"ColorFieldRendersItsSquare",
                  [](YBitmap&, YColorField& field) {
                    field.SetComponents(200, 30, 40);
                    field.RenderSquare();
                  },
                  [](const YColorField& field) -> const YBitmap& { return field.GetSquareBitmap(); }},
        WriterRow{"ColorFieldRendersItsStrip",
                  [](YBitmap&, YColorField& field) {
                    field.SetMode(YColorField::kValueStrip);
                    field.SetComponents(90, 200, 40);
                    field.RenderStrip();
                  },
                  [](const YColorField& field) -> const YBitmap& { return field.GetStripBitmap(); }},
        WriterRow{"WaveformRenderedIntoItsPicture",
                  [](YBitmap& picture, YColorField&) {
                    // 499 is the last index of the 500 samples that Sine makes.
                    RenderWaveform(*Sine(), picture, false, 0, 499, -1, 1, 0xFF20E040, 0xFF2040E0, 0);
                  }},
        WriterRow{"LoadedThenContrastInItsClip",
                  [](YBitmap& picture, YColorField&) { style::AdjustContrastInClip(picture, 1.6, 0.2); }},
        WriterRow{"LoadedThenColourised",
                  [](YBitmap& picture, YColorField&) {
                    YImageAdjustment adjustment;
                    adjustment.enabled = true;
                    adjustment.color = YColor::FromARGB(0x80FF8000);
                    adjustment.Apply(picture);
                  }},
        WriterRow{"LoadedThenBled", [](YBitmap& picture, YColorField&) { picture.BleedTransparentColors(); }},
        WriterRow{"PixelsSetOneByOne",
                  [](YBitmap& picture, YColorField&) {
                    for (std::int32_t x = 0; x < 40; ++x) picture.SetPixel(x, 7, 0xFF00FF00);
                  }},
        WriterRow{"WrittenThroughAWriter",
                  [](YBitmap& picture, YColorField&) {
                    const YBitmapWriter write(picture);
                    // 300 pixels fill seven rows of 40 and half of the eighth; the rest keep their
                    // random values.
                    for (std::int32_t i = 0; i < 300; ++i) write.Pixels()[i] = 0xFFFF0000;
                  }},
        WriterRow{"StretchCopiedInto",
                  [](YBitmap& picture, YColorField&) {
                    YBitmap other(YSize{9, 9});
                    FillRandomly(other, 8);
                    // The area covers the whole 40 x 30 picture, and 0 to 8 covers the whole 9 x 9
                    // source.
                    YRect area{0, 0, 39, 29};
                    picture.StretchCopy(area, other, 0, 0, 8, 8, 0xFF000000, 1);
                  }},
        WriterRow{"DrawerFillsARoundRectangle",
                  [](YBitmap& picture, YColorField&) {
                    YDrawerToYBitmap(nullptr, nullptr, &picture)
                        .FillRoundRectangle(YRect{2, 2, 30, 20}, 6, 0xC0FF4000, kPaintAlphaBlend);
                  }},
        WriterRow{"DrawerPaintsAKeptGraph",
                  [](YBitmap& picture, YColorField&) {
                    YAlignedArray<YPointF, 32> points;
                    for (const YPointF& point : WavyCurve()) points.Append(point);
                    YKeptFillSpans kept;
                    // 29 is the bottom row of the 30-row picture.
                    YDrawerToYBitmap(nullptr, nullptr, &picture)
                        .PaintKeptHorizontalGraph(points, 29, YColorPair(0x80FFFF00, 0x80FFFF00), kPaintAlphaBlend,
                                                  {0, 0}, kept);
                  }},
        WriterRow{"DrawerBlendsAKeptLine",
                  [](YBitmap& picture, YColorField&) {
                    const std::vector<YPointF> curve = WavyCurve();
                    YKeptLineVisits kept;
                    YPen pen;
                    pen.color = 0xE000FFFF;
                    pen.paintMode = kPaintAlphaBlend;
                    YDrawerToYBitmap(nullptr, nullptr, &picture).PaintKeptPolyLine(curve, pen, {0, 0}, kept);
                  }}));

// A read marks nothing: the kept stretch stays and the changed flag stays clear.
TEST(ReadPicture, AReadKeepsTheStretchAndLeavesTheFlag) {
  YBitmap picture(YSize{40, 30});
  FillRandomly(picture, 3);
  StretchedDraw(picture);
  picture.ClearChanged();
  // Summing gives the reads a use. 64 bits are needed, as 1200 pixels of up to 0xFFFFFFFF overflow
  // 32.
  std::uint64_t sum = 0;
  const YBitmap& read = picture;
  for (std::int32_t i = 0; i < 40 * 30; ++i) sum += read.GetPixels()[i];
  // Called on the non-const picture, so a read through a writable object is covered too.
  sum += picture.GetPixel(3, 4);
  EXPECT_NE(sum, 0u);
  EXPECT_FALSE(picture.IsChanged());
  EXPECT_EQ(picture.KeptStretches().Count(), 1u);
}

}  // namespace

}  // namespace written_pictures_test
