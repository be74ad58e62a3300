/*
 * Checks the drawing, loading and scaling of YAlphaMask and the state that depends on its
 * coverage. Filled discs are compared with a per-pixel reference under several clip rectangles.
 * Streams are built in memory, plain and deflated, and the damaged ones must raise YException and
 * leave the old mask in place. The other tests follow the changed flag, the texture and the
 * coloured bitmap cached by colour: a write has to set the flag and renew the bitmap, while
 * setting a size drops the texture.
 */
#include "gui/drawing/images/YAlphaMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/streams/YZLIBStream.h"

namespace {

// Background for the disc tests: a pixel that the disc must leave alone still holds this value
// afterwards.
constexpr std::uint8_t kUntouched = 0x5A;

// The disc as a per-pixel rule: which pixels lie on a row's span, and which of them are computed
// from their distance rather than filled.
std::uint8_t ReferenceCircle(std::int64_t dx, std::int64_t dy, std::int64_t r, std::uint32_t a, const YRect& clip,
                             std::int64_t cx, std::int64_t cy, std::uint8_t old) {
  const std::int64_t firstRow = std::max(-r, clip.top - cy);
  const std::int64_t lastRow = std::min(r, clip.bottom - cy);
  // Besides skipping rows, this keeps |dy| at most r, so the square root below never gets a
  // negative argument.
  if (dy < firstRow || dy > lastRow) return old;
  const double offset = std::fabs(static_cast<double>(dy)) - 0.5;
  // Half the width of the row's span, rounded to nearest and measured half a pixel nearer the
  // centre. For r = 2 and dy = 2 the offset is 1.5, the root of 4 - 2.25 is 1.32, and h is 1.
  const auto h = static_cast<std::int64_t>(std::sqrt(static_cast<float>(double(r) * double(r) - offset * offset)) + 0.5);
  const std::int64_t first = std::max(-h, clip.left - cx);
  const std::int64_t last = std::min(h, clip.right - cx);
  // When the clip lies beside the disc, first is greater than last, so no dx passes and the old
  // value stays.
  if (dx < first || dx > last) return old;
  // A first row at or below the centre, which happens when the clip cuts off the upper part, does
  // not count as an edge. The last row counts even where the clip made it the last.
  const bool edgeRow = (dy == firstRow && dy < 0) || dy == lastRow;
  // Inner pixels take full coverage scaled by the alpha: for a = 200 that is 201 * 255 >> 8 = 200.
  if (!edgeRow && dx != first && dx != last) return static_cast<std::uint8_t>(((a + 1) * 255) >> 8);
  const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  // Coverage falls from 1 at distance r to 0 at r + 1. With r = 2 and a = 200, the pixel (2, 1) is
  // 2.236 away, so c is 0.764, v is 195 and the result is 195 * 201 >> 8 = 153. A pixel within the
  // radius gets c = 1 and so equals the filled value, which is why a clip edge inside the disc
  // leaves no visible seam.
  const float c = std::min(static_cast<float>(r) - d + 1.0f, 1.0f);
  const std::uint32_t v = c < 0 ? 0 : static_cast<std::uint32_t>(std::nearbyint(c * 255.0f));
  return static_cast<std::uint8_t>((v * (a + 1)) >> 8);
}

// The clip rectangle for a mask of a side: around the whole disc, cutting it, or beside it.
struct ClipCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  YRect (*clip)(std::int32_t side);
};

class FillCircle : public testing::TestWithParam<ClipCase> {};

TEST_P(FillCircle, MatchesTheReferenceForEveryRadius) {
  for (std::int32_t r = 1; r <= 64; ++r) {
    const std::int32_t side = 2 * r + 1;
    YAlphaMask mask;
    // The disc gets a margin of two pixels on each side, so a write just outside it is noticed
    // too.
    mask.SetSize(YSize{side + 4, side + 4});
    mask.Fill(kUntouched);
    const YRect clip = GetParam().clip(side + 4);
    const std::int32_t cx = r + 2;
    const std::int32_t cy = r + 2;
    const std::uint32_t alpha = 200;
    mask.SetClipRect(clip);
    mask.FillCircle(cx, cy, r, static_cast<std::uint8_t>(alpha));
    // The whole mask is compared, not just the disc, to catch writes beyond the clip.
    for (std::int32_t y = 0; y < side + 4; ++y) {
      for (std::int32_t x = 0; x < side + 4; ++x) {
        const std::uint8_t expected = ReferenceCircle(x - cx, y - cy, r, alpha, clip, cx, cy, kUntouched);
        ASSERT_EQ(mask.GetCoverage()[y * (side + 4) + x], expected) << "radius " << r << " at " << x << ", " << y;
      }
    }
  }
}

// Here n is 2r + 5 and the centre is at r + 2. The bottom of Cut, n / 2, is therefore the centre
// row, and the lower half is missing: for r = 4 the clip is {4, 1, 10, 6} around centre 6. Outside
// covers columns 0 and 1, while the disc starts at column 2.
INSTANTIATE_TEST_SUITE_P(Clips, FillCircle,
                         testing::Values(ClipCase{"Whole", [](std::int32_t n) { return YRect{0, 0, n - 1, n - 1}; }},
                                         ClipCase{"Cut", [](std::int32_t n) { return YRect{n / 3, 1, n - n / 4, n / 2}; }},
                                         ClipCase{"Outside", [](std::int32_t n) { return YRect{0, 0, 1, n - 1}; }}),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(FillCircleOnSmallMasks, RadiusOneCoversTheCentreFully) {
  YAlphaMask mask;
  mask.SetSize(YSize{3, 3});
  mask.Fill(0);
  mask.FillCircle(1, 1, 1, 255);
  EXPECT_EQ(mask.GetCoverage()[4], 255);
  mask.Fill(kUntouched);
  // This disc covers columns -6 to -4 and misses the mask entirely.
  mask.FillCircle(-5, 1, 1, 255);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(mask.GetCoverage()[i], kUntouched);
  // Far-off centres and huge radii stay within the mask.
  mask.FillCircle(INT32_MAX, INT32_MIN, INT32_MAX, 255);
  // No pixels are compared after these last two calls; they only have to return.
  mask.FillCircle(1, 1, -3, 255);
}

// Each pixel keeps the colour's red, green and blue, and its alpha is the coverage scaled by the
// colour's alpha. Coverage 128 gives 0x80 with alpha 0xFF and 128 * 128 >> 8 = 0x40 with alpha
// 0x7F, so a cache that ignored alpha would return the wrong bitmap.
TEST(GetColoredBitmap, IsCachedByTheWholeColour) {
  YAlphaMask mask;
  mask.SetSize(YSize{2, 1});
  YAlphaMaskWriter(mask).Coverage()[0] = 0;
  YAlphaMaskWriter(mask).Coverage()[1] = 128;
  YBitmap* first = mask.GetColoredBitmap(0xFF102030);
  EXPECT_EQ(first->GetPixel(0, 0), 0x00102030u);
  EXPECT_EQ(first->GetPixel(1, 0), 0x80102030u);
  EXPECT_EQ(mask.GetColoredBitmap(0xFF102030), first);
  YBitmap* second = mask.GetColoredBitmap(0x7F102030);
  EXPECT_EQ(second->GetPixel(1, 0), 0x40102030u);
  // The colour is the same as in the call before, so only a renewed bitmap can show the new
  // coverage: 1 * 128 >> 8 = 0.
  mask.Fill(1);
  EXPECT_EQ(mask.GetColoredBitmap(0x7F102030)->GetPixel(1, 0), 0x00102030u);
}

// Builds a 20-byte header, the magic and four little-endian 32-bit values, followed by the
// coverage. The number of coverage bytes is separate from width and height so that a stream can
// promise more than it holds.
std::vector<std::uint8_t> MaskStream(std::int32_t width, std::int32_t height, std::size_t coverageBytes) {
  std::vector<std::uint8_t> bytes = {'M', 'A', 'S', 'K'};
  for (std::int32_t value : {width, height, 7, 9}) {
    // The cast to unsigned lets negative sizes be split into bytes like any other value.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
  }
  for (std::size_t i = 0; i < coverageBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 3));
  return bytes;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes) {
  YMemoryStream out;
  YZLIBStream deflating;
  deflating.Open(&out, true, 100);
  deflating.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // The output is read only after Finish and Close, since the deflater may hold back data until
  // then.
  deflating.Finish();
  deflating.Close();
  return std::vector<std::uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

TEST(MaskStream, LoadsPlainAndCompressedAndFlaggedWrongly) {
  const std::vector<std::uint8_t> plain = MaskStream(3, 2, 6);
  // The third pair flags plain bytes as compressed, and they must load all the same.
  for (const auto& [bytes, compressed] :
       {std::pair{plain, false}, std::pair{Deflated(plain), true}, std::pair{plain, true}}) {
    YAlphaMask mask;
    // The deleter has to be in place before the load drops the fake texture, so that the
    // descriptor reaches a function that only counts.
    SetTextureDeleter(&TextureCount::Delete);
    mask.SetTexture(TextureCount::Fake());
    mask.LoadFromMemory(bytes.data(), static_cast<std::int64_t>(bytes.size()), compressed);
    EXPECT_EQ(mask.GetTexture(), nullptr);
    ASSERT_EQ(mask.GetWidth(), 3);
    EXPECT_EQ(mask.GetHeight(), 2);
    EXPECT_EQ(mask.GetClipRect(), (YRect{0, 0, 2, 1}));
    // The last of the six coverage bytes is 5 * 3 = 15.
    EXPECT_EQ(mask.GetCoverage()[5], 15);
  }
  YAlphaMask empty;
  // A size of 0 x 0 is valid and gives an empty mask, whereas a single zero side is refused in the
  // rows further down.
  const std::vector<std::uint8_t> none = MaskStream(0, 0, 0);
  empty.LoadFromMemory(none.data(), static_cast<std::int64_t>(none.size()), false);
  EXPECT_TRUE(empty.IsEmpty());
}

struct BadStreamRow {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;
  std::int32_t code;
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

class BadMaskStream : public testing::TestWithParam<BadStreamRow> {};

// Text and code are compared for the plain stream only. The deflated one just has to raise a
// YException, but the old 2 x 2 mask must survive in both cases.
TEST_P(BadMaskStream, RaisesItsTextAndKeepsTheOldMask) {
  const BadStreamRow& row = GetParam();
  for (bool compressed : {false, true}) {
    YAlphaMask mask;
    mask.SetSize(YSize{2, 2});
    mask.Fill(77);
    try {
      const std::vector<std::uint8_t> bytes = compressed ? Deflated(row.bytes) : row.bytes;
      mask.LoadFromMemory(bytes.data(), static_cast<std::int64_t>(bytes.size()), compressed);
      ADD_FAILURE() << "no exception";
    } catch (const YException& e) {
      if (!compressed) {
        EXPECT_EQ(e.GetMessage(), YString::FromLatin1(row.message));
        EXPECT_EQ(e.GetCode(), row.code);
      }
    }
    ASSERT_EQ(mask.GetWidth(), 2);
    EXPECT_EQ(mask.GetCoverage()[3], 77);
  }
}

constexpr const char* kInvalid = "Alphamask stream content is invalid.";
constexpr const char* kShort = "Could not read the required data from stream.";

// Cutting at 13 leaves one byte of the third header value. In 32 bits 70000 * 70000 would wrap to
// 605032704 and 65536 * 65536 to 0, so the size check must not be fooled by either. ShortCoverage
// lacks one byte of 10000. The last row has an acceptable size but only 10 of its 67108864 bytes,
// so it fails as a short read and not as invalid content.
INSTANTIATE_TEST_SUITE_P(
    Streams, BadMaskStream,
    testing::Values(
        BadStreamRow{"WrongMagic", [] { auto b = MaskStream(2, 2, 4); b[0] = 'N'; return b; }(), kInvalid, 0},
        BadStreamRow{"ShortMagic", {'M', 'A'}, kShort, 0x100},
        BadStreamRow{"ShortHeader", Cut(MaskStream(2, 2, 4), 13), kShort, 0x100},
        BadStreamRow{"ZeroWidth", MaskStream(0, 2, 0), kInvalid, 0},
        BadStreamRow{"ZeroHeight", MaskStream(2, 0, 0), kInvalid, 0},
        BadStreamRow{"NegativeWidth", MaskStream(-2, 2, 4), kInvalid, 0},
        BadStreamRow{"NegativeHeight", MaskStream(2, -1, 4), kInvalid, 0},
        BadStreamRow{"HugeSize", MaskStream(70000, 70000, 4), kInvalid, 0},
        BadStreamRow{"WrappingSize", MaskStream(65536, 65536, 4), kInvalid, 0},
        BadStreamRow{"ShortCoverage", MaskStream(100, 100, 9999), kShort, 0x100},
        BadStreamRow{"PromisesMoreThanItHolds", MaskStream(8192, 8192, 10), kShort, 0x100}),
    [](const testing::TestParamInfo<BadStreamRow>& info) { return std::string(info.param.name); });

TEST(StretchFrom, ATwoByTwoOntoThreeByThreeKeepsCornersAndAverages) {
  YAlphaMask source;
  source.SetSize(YSize{2, 2});
  const std::uint8_t values[4] = {0, 100, 200, 250};
  std::memcpy(YAlphaMaskWriter(source).Coverage(), values, 4);
  YAlphaMask target;
  target.ResampleFrom(source, YSize{3, 3}, 1);
  const std::uint8_t* c = target.GetCoverage();
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[2], 100);
  EXPECT_EQ(c[6], 200);
  EXPECT_EQ(c[8], 250);
  EXPECT_EQ(c[1], 50);
  // The middle averages all four pixels: 550 / 4 = 137.5, cut down to 137.
  EXPECT_EQ(c[4], 137);
  EXPECT_TRUE(target.IsChanged());
  // A source one pixel wide takes the nearest pixel whatever the filter.
  YAlphaMask column;
  column.SetSize(YSize{1, 2});
  YAlphaMaskWriter(column).Coverage()[0] = 10;
  YAlphaMaskWriter(column).Coverage()[1] = 90;
  YAlphaMask tall;
  tall.ResampleFrom(column, YSize{1, 4}, 2);
  // Rows 1 and 2 lie on either side of the step from 10 to 90, where an averaging filter would
  // show mixed values.
  EXPECT_EQ(tall.GetCoverage()[1], 10);
  EXPECT_EQ(tall.GetCoverage()[2], 90);
}

TEST(Resize, SameSizeAndZeroKeepTheMask) {
  YAlphaMask mask;
  mask.SetSize(YSize{4, 2});
  mask.Fill(9);
  // Fill has set the flag, so it is cleared to show that resizing to the same size does not set it
  // again.
  mask.ClearChanged();
  mask.Resize(YSize{4, 2}, 1);
  EXPECT_FALSE(mask.IsChanged());
  mask.Resize(YSize{0, 0}, 1);
  EXPECT_EQ(mask.GetWidth(), 4);
  EXPECT_EQ(mask.GetCoverage()[7], 9);
  mask.Resize(YSize{2, 1}, 0);
  EXPECT_EQ(mask.GetWidth(), 2);
  EXPECT_EQ(mask.GetCoverage()[1], 9);
  EXPECT_TRUE(mask.IsChanged());
}

TEST(YAlphaMaskFlags, WritesSetTheChangedFlagAndSizesDropTheTexture) {
  SetTextureDeleter(&TextureCount::Delete);
  YAlphaMask mask;
  EXPECT_EQ(mask.GetFlags(), YImage::kDisplayScaled);
  mask.SetSize(YSize{3, 3});
  EXPECT_FALSE(mask.IsChanged());
  mask.SetTexture(TextureCount::Fake());
  mask.Fill(3);
  mask.FillCircle(1, 1, 1, 255);
  EXPECT_TRUE(mask.IsChanged());
  mask.ClearChanged();
  // This disc lies wholly outside the 3 x 3 mask, so nothing is written and the flag stays clear.
  mask.FillCircle(20, 20, 1, 255);
  EXPECT_FALSE(mask.IsChanged());
  EXPECT_NE(mask.GetTexture(), nullptr);
  // The counter is shared by the whole test program, so only the difference counts.
  const int before = TextureCount::deleted;
  // Even an unchanged size drops the texture.
  mask.SetSize(YSize{3, 3});
  EXPECT_EQ(TextureCount::deleted - before, 1);
  bool raised = false;
  try {
    mask.SetSize(YSize{70000, 70000});
  } catch (const YException&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  // Unlike a failed load, a failed SetSize does not keep the old coverage.
  EXPECT_TRUE(mask.IsEmpty());
}

struct MaskWriterRow {
  const char* name;
  std::function<void(YAlphaMask&)> write;
};

// Lets GoogleTest name the row in its messages; it is found because it shares the namespace of the
// type.
void PrintTo(const MaskWriterRow& row, std::ostream* out) { *out << row.name; }

class AlphaMaskWriters : public testing::TestWithParam<MaskWriterRow> {};

// Whatever writes the coverage marks the mask changed for its texture, and the coloured bitmap
// asked for next shows the new coverage, not the one kept from before the write.
TEST_P(AlphaMaskWriters, TheColouredBitmapAndTheTextureFollowTheWrite) {
  YAlphaMask mask;
  mask.SetSize(YSize{6, 5});
  mask.Fill(40);
  // This call fills the cache, without which a stale bitmap could not show up later. Coverage 40
  // is 0x28.
  ASSERT_EQ(mask.GetColoredBitmap(0xFF102030)->GetPixel(2, 2), 0x28102030u);
  // Cleared so that the flag seen below can come only from the write under test.
  mask.ClearChanged();
  GetParam().write(mask);
  EXPECT_TRUE(mask.IsChanged());
  const YBitmap* colored = mask.GetColoredBitmap(0xFF102030);
  bool written = false;
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 6; ++x) {
      const std::uint8_t coverage = mask.GetCoverage()[y * 6 + x];
      written = written || coverage != 40;
      EXPECT_EQ(colored->GetPixel(x, y), std::uint32_t{coverage} << 24 | 0x102030u) << x << ", " << y;
    }
  }
  // Guards against a row whose write changes nothing, which would otherwise pass the pixel
  // comparison.
  EXPECT_TRUE(written);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, AlphaMaskWriters,
    testing::Values(MaskWriterRow{"Fill", [](YAlphaMask& mask) { mask.Fill(200); }},
                    MaskWriterRow{"FillCircle", [](YAlphaMask& mask) { mask.FillCircle(3, 2, 2, 255); }},
                    MaskWriterRow{"AddCircle", [](YAlphaMask& mask) { mask.AddCircle(3, 2, 2, 128); }},
                    MaskWriterRow{"LineF",
                                  [](YAlphaMask& mask) {
                                    YPointF from{0.2, 0.5}, to{5.5, 4.1};
                                    mask.LineF(from, to, 200);
                                  }},
                    MaskWriterRow{"StretchFrom",
                                  [](YAlphaMask& mask) {
                                    YAlphaMask source;
                                    source.SetSize(YSize{2, 2});
                                    source.Fill(250);
                                    YRect rect{0, 0, 3, 3};
                                    mask.StretchFrom(rect, source, 0, 0, 1, 1, 255, 1);
                                  }},
                    MaskWriterRow{"AddMask",
                                  [](YAlphaMask& mask) {
                                    YAlphaMask source;
                                    source.SetSize(YSize{3, 3});
                                    source.Fill(90);
                                    YRect rect{1, 1, 3, 3};
                                    mask.AddMask(rect, source, YPoint{0, 0}, 255, false);
                                  }},
                    MaskWriterRow{"Writer", [](YAlphaMask& mask) { YAlphaMaskWriter(mask).Coverage()[7] = 9; }}),
    [](const testing::TestParamInfo<MaskWriterRow>& info) { return std::string(info.param.name); });

}  // namespace
