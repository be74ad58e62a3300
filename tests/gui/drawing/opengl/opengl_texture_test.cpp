/*
 * Checks how bitmaps and alpha masks become GL textures: the size and contents of uploads, their
 * reuse, and their deletion. An image owns one descriptor, which YOpenGLTexture::Get makes on
 * first use and uploads again after SetChanged; parts of a bitmap can hang below it as
 * sub-textures. The process-wide settings from OpenGLProcess() decide the upload sizes, so tests
 * set them before the upload they are meant to affect. The last tests follow texture names from
 * the death of a bitmap or a full teardown to their deletion in GL.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/YOpenGLTexture.h"
#include "tests/gui/drawing/opengl/OpenGLTestSupport.h"

namespace gl = platform::gl;

namespace {

// Every pixel tells its own place: x in the low bits, y above.
void FillPositions(YBitmap& bitmap) {
  // The x value has the low 12 bits, so positions stay distinct for sides up to 4096. Pixel (299,
  // 10), for example, becomes 0xFF00A12B.
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y)
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x)
      bitmap.SetPixel(x, y, 0xFF000000u | std::uint32_t(y) << 12 | std::uint32_t(x));
}

// Works for four-byte texels in rows without gaps, so it does not suit the one-byte mask uploads.
// The position is not checked against the image; callers keep it inside.
std::uint32_t TexelAt(const RecordingGL::TexImage& image, std::int32_t x, std::int32_t y) {
  std::uint32_t texel = 0;
  std::memcpy(&texel, image.bytes.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4, 4);
  return texel;
}

}  // namespace

using OpenGLTexture = RecordedDrawerTest;

// Sides are rounded up to 512 and 256, and the scales 300/512 and 200/256 tell the drawer how much
// of the texture is picture. Linear filtering at the picture's edge also reads the neighbouring
// texel, so the padding copies the edge instead of leaving other colours there.
TEST_F(OpenGLTexture, PowerOfTwoUploadPadsByRepeatingTheLastColumnAndRow) {
  StartFrame();
  OpenGLProcess().nonPowerOfTwoTextures = false;
  YBitmap bitmap(YSize{300, 200});
  FillPositions(bitmap);
  YOpenGLTexture* texture = YOpenGLTexture::Get(bitmap, false);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(gl.texImages.size(), 1u);
  const auto& image = gl.texImages[0];
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 256);
  EXPECT_DOUBLE_EQ(texture->GetScaleU(), 300.0 / 512);
  EXPECT_DOUBLE_EQ(texture->GetScaleV(), 200.0 / 256);
  EXPECT_EQ(TexelAt(image, 299, 10), bitmap.GetPixel(299, 10));
  EXPECT_EQ(TexelAt(image, 300, 10), bitmap.GetPixel(299, 10));
  EXPECT_EQ(TexelAt(image, 511, 10), bitmap.GetPixel(299, 10));
  EXPECT_EQ(TexelAt(image, 40, 200), bitmap.GetPixel(40, 199));
  EXPECT_EQ(TexelAt(image, 511, 255), bitmap.GetPixel(299, 199));
  EXPECT_EQ(gl.LastTexParameter(gl::kTextureWrapS), int(gl::kClampToEdge));
  EXPECT_EQ(gl.LastTexParameter(gl::kTextureMinFilter), int(gl::kLinear));
}

// Padding would show up as a stripe in every repeat. A repeating texture is therefore stretched
// over the full 512 x 256, and both scales become 1.
TEST_F(OpenGLTexture, RepeatingUploadIsResampledToFillTheTexture) {
  StartFrame();
  OpenGLProcess().nonPowerOfTwoTextures = false;
  YBitmap bitmap(YSize{300, 200});
  bitmap.Fill(0xFF336699u);
  YOpenGLTexture* texture = YOpenGLTexture::Get(bitmap, true);
  ASSERT_NE(texture, nullptr);
  const auto& image = gl.texImages.at(0);
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 256);
  EXPECT_EQ(texture->GetScaleU(), 1.0);
  EXPECT_EQ(texture->GetScaleV(), 1.0);
  EXPECT_EQ(TexelAt(image, 511, 255), 0xFF336699u);
  EXPECT_EQ(gl.LastTexParameter(gl::kTextureWrapT), int(gl::kRepeat));
}

TEST_F(OpenGLTexture, SmallSidesKeepTheirSizeAndAnySizeUploadsAsItIs) {
  StartFrame();
  struct Case {
    bool anySize;
    YSize size;
    int width, height;
  };
  // Sides 2 and 1 are powers of two already and stay; 3 and 5 go up to 4 and 8. With the setting
  // on, 300 x 200 is uploaded unchanged.
  for (const Case& c : {Case{false, {2, 1}, 2, 1}, Case{false, {3, 5}, 4, 8}, Case{true, {300, 200}, 300, 200}}) {
    OpenGLProcess().nonPowerOfTwoTextures = c.anySize;
    gl.texImages.clear();
    YBitmap bitmap(c.size);
    bitmap.Fill(0xFFFFFFFFu);
    ASSERT_NE(YOpenGLTexture::Get(bitmap, false), nullptr);
    ASSERT_EQ(gl.texImages.size(), 1u);
    EXPECT_EQ(gl.texImages[0].width, c.width);
    EXPECT_EQ(gl.texImages[0].height, c.height);
    EXPECT_EQ(gl.texImages[0].format, gl::kBGRA);
  }
}

TEST_F(OpenGLTexture, FailedAnySizeUploadSwitchesTheProcessToPowersOfTwo) {
  StartFrame();
  ASSERT_TRUE(OpenGLProcess().nonPowerOfTwoTextures);
  // One error is queued, so the 300-wide upload fails and the second attempt, at 512 x 256,
  // succeeds. The caller still gets a texture, and the setting stays off for later uploads in the
  // process.
  gl.errorsAfterUpload = {gl::kInvalidValue};
  YBitmap bitmap(YSize{300, 200});
  FillPositions(bitmap);
  YOpenGLTexture* texture = YOpenGLTexture::Get(bitmap, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(OpenGLProcess().nonPowerOfTwoTextures);
  ASSERT_EQ(gl.texImages.size(), 2u);
  EXPECT_EQ(gl.texImages[0].width, 300);
  EXPECT_EQ(gl.texImages[1].width, 512);
  EXPECT_EQ(texture->GetAllocatedHeight(), 256);
}

TEST_F(OpenGLTexture, UploadErrorNamesTheGLError) {
  StartFrame();
  YAlphaMask mask;
  mask.SetSize(YSize{5, 5});
  YOpenGLTexture* texture = nullptr;
  // Making the descriptor separately from the upload lets the test call the upload itself and
  // catch its exception. Masks use power-of-two sizes from the start, so there is no smaller
  // demand to fall back on and the error is thrown.
  ASSERT_TRUE(YOpenGLTexture::CreateDescriptor(mask, texture));
  gl.errorsAfterUpload = {gl::kInvalidValue};
  try {
    YOpenGLTexture::UploadAlphaMask(*texture, mask);
    FAIL() << "no exception";
  } catch (const YException& exception) {
    const YString& message = exception.GetMessage();
    std::string text;
    for (std::int32_t i = 0; i < message.GetLength(); ++i) text.push_back(char(message[i]));
    EXPECT_EQ(text, "Error loading OpenGL texture: invalid value");
  }
  // Marked uploaded: it is not tried again until the mask changes.
  EXPECT_NE(texture->GetFlags() & YOpenGLTexture::kUploaded, 0);
  gl.texImages.clear();
  EXPECT_EQ(YOpenGLTexture::Get(mask), texture);
  EXPECT_TRUE(gl.texImages.empty());
}

// Masks are padded to 8 x 4 even though the setting for other sizes is left alone, and they carry
// one byte per texel.
TEST_F(OpenGLTexture, MasksArePaddedAlphaTexturesWhateverTheDriverTakes) {
  StartFrame();
  YAlphaMask mask;
  mask.SetSize(YSize{5, 3});
  // Coverage rows are 5 bytes with no gap, so column 1 of row 2 is index 11, with value 110. The
  // largest value, 140, fits in a byte.
  for (std::int32_t i = 0; i < 15; ++i) YAlphaMaskWriter(mask).Coverage()[i] = std::uint8_t(i * 10);
  mask.SetChanged();
  YOpenGLTexture* texture = YOpenGLTexture::Get(mask);
  ASSERT_NE(texture, nullptr);
  const auto& image = gl.texImages.at(0);
  EXPECT_EQ(image.internalFormat, int(gl::kAlpha));
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.bytes[7], 40);          // row 0 repeats its last byte
  EXPECT_EQ(image.bytes[3 * 8 + 1], 110);  // row 3 repeats row 2
  EXPECT_DOUBLE_EQ(texture->GetScaleU(), 5.0 / 8);
}

// The descriptor pointer stays the same through every refresh, so holding on to it is fine while
// the bitmap lives; the upload count shows when work was really done. A rectangle covering the
// whole bitmap gives the bitmap's own descriptor, not a sub-texture.
TEST_F(OpenGLTexture, DescriptorIsMadeOnceAndRefreshedOnlyAfterAChange) {
  StartFrame();
  YBitmap bitmap(YSize{16, 16});
  FillPositions(bitmap);
  YOpenGLTexture* first = YOpenGLTexture::Get(bitmap, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(YOpenGLTexture::Get(bitmap, false), first);
  EXPECT_EQ(gl.Count("TexImage2D"), 1);
  bitmap.SetPixel(0, 0, 0);
  bitmap.SetChanged();
  EXPECT_EQ(YOpenGLTexture::Get(bitmap, false), first);
  EXPECT_EQ(gl.Count("TexImage2D"), 2);
  // A pattern needs a repeating texture: the clamped one is uploaded again, once.
  YRect whole{0, 0, 15, 15};
  EXPECT_EQ(YOpenGLTexture::Get(bitmap, whole, true), first);
  EXPECT_EQ(YOpenGLTexture::Get(bitmap, whole, true), first);
  EXPECT_EQ(gl.Count("TexImage2D"), 3);
  EXPECT_EQ(first->GetOwner(), &bitmap);
}

// An image without pixels yields a null texture, and each blit has to accept that without drawing
// or reserving a texture name.
TEST_F(OpenGLTexture, EmptyImagesHaveNoTexture) {
  StartFrame();
  YBitmap empty;
  YAlphaMask emptyMask;
  EXPECT_EQ(YOpenGLTexture::Get(empty, false), nullptr);
  EXPECT_EQ(YOpenGLTexture::Get(emptyMask), nullptr);
  drawer.BitBlt(YRect{0, 0, 9, 9}, empty, YPoint{0, 0}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{0, 0, 9, 9}, empty, YRect{0, 0, 3, 3}, 255, kPaintAlphaBlend);
  drawer.PatBlt(YRect{0, 0, 9, 9}, empty, YRect{0, 0, 3, 3}, 255, kPaintAlphaBlend);
  drawer.RotatedBlt(YRect{0, 0, 9, 9}, empty, YRect{0, 0, 3, 3}, 1, 255, kPaintAlphaBlend);
  EXPECT_EQ(gl.Count("GenTextures"), 0);
  EXPECT_TRUE(gl.primitives.empty());
}

TEST_F(OpenGLTexture, SubTexturesAreKeptSortedAndFoundAgain) {
  StartFrame();
  YBitmap bitmap(YSize{64, 64});
  FillPositions(bitmap);
  // The list is ordered by left, then top, then right. The first and last rectangles share left
  // and top 10, so only their right sides, 19 and 12, decide between them.
  const YRect rects[] = {{10, 10, 19, 19}, {0, 0, 7, 7}, {10, 0, 19, 9}, {30, 5, 40, 9}, {0, 20, 5, 25},
                         {1, 1, 2, 2},     {9, 9, 9, 9}, {50, 50, 60, 60}, {10, 10, 12, 12}};
  std::vector<YOpenGLTexture*> made;
  for (YRect rect : rects) made.push_back(YOpenGLTexture::Get(bitmap, rect, true));
  YOpenGLTexture* descriptor = bitmap.GetTexture();
  ASSERT_NE(descriptor, nullptr);
  ASSERT_EQ(descriptor->GetSubTextureCount(), 9);
  for (std::int32_t i = 1; i < 9; ++i) {
    const YRect& a = descriptor->GetSubTexture(i - 1).GetRect();
    const YRect& b = descriptor->GetSubTexture(i).GetRect();
    EXPECT_TRUE(a.left < b.left || (a.left == b.left && (a.top < b.top || (a.top == b.top && a.right < b.right))));
  }
  // Later insertions move entries in the sorted list, but the pointers handed out earlier must
  // still be the ones found.
  for (std::size_t i = 0; i < std::size(rects); ++i) {
    YRect again = rects[i];
    EXPECT_EQ(YOpenGLTexture::Get(bitmap, again, true), made[i]);
    // With repeat the caller's own coordinates stay.
    EXPECT_EQ(again, rects[i]);
  }
  // This rectangle lies inside {0, 0, 7, 7}, but a lookup matches exact rectangles and not
  // containing ones.
  EXPECT_EQ(YOpenGLTexture::FindSubTexture(*descriptor, YRect{2, 2, 3, 3}), -1);
  // A change of the bitmap throws the sub-textures away.
  bitmap.SetChanged();
  YRect rect = rects[0];
  YOpenGLTexture* fresh = YOpenGLTexture::Get(bitmap, rect, true);
  // The descriptor outlives the change, while the pointers in `made` must not be used from here
  // on.
  EXPECT_EQ(descriptor->GetSubTextureCount(), 1);
  EXPECT_EQ(fresh->GetRect(), rects[0]);
}

// At 100 pixels the bitmap is wider than the limit of 64 and cannot be uploaded whole. Only the 20
// x 5 pixels from (70, 2) go up, and since the texture holds nothing else, its coordinates run
// from 0 to 1.
TEST_F(OpenGLTexture, PartOfABitmapBeyondTheLimitBecomesASubTextureDrawnWhole) {
  OpenGLProcess().maxTextureSize = 64;
  StartFrame();
  YBitmap wide(YSize{100, 10});
  FillPositions(wide);
  drawer.BitBlt(YRect{0, 0, 19, 4}, wide, YPoint{70, 2}, 255, kPaintAlphaBlend);
  ASSERT_EQ(gl.texImages.size(), 1u);
  EXPECT_EQ(gl.texImages[0].width, 20);
  EXPECT_EQ(gl.texImages[0].height, 5);
  EXPECT_EQ(TexelAt(gl.texImages[0], 0, 0), wide.GetPixel(70, 2));
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].vertices[0].s, 0);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].s, 1);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].t, 1);
}

// This bitmap fits the limit, so the part is addressed inside the whole 128 x 64 texture and no
// sub-texture is made. Column 10 starts at 10/128, and the inclusive column 49 ends at 50/128.
TEST_F(OpenGLTexture, PartOfAWholeTextureUsesItsCoordinates) {
  StartFrame();
  OpenGLProcess().nonPowerOfTwoTextures = false;
  YBitmap bitmap(YSize{100, 50});
  FillPositions(bitmap);
  drawer.StretchBlt(YRect{0, 0, 39, 9}, bitmap, YRect{10, 10, 49, 19}, 255, kPaintAlphaBlend);
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  const double fu = 100.0 / 128;
  EXPECT_FLOAT_EQ(quads[0].vertices[0].s, float(10 * fu / 100));
  EXPECT_FLOAT_EQ(quads[0].vertices[1].s, float(50 * fu / 100));
  EXPECT_EQ(bitmap.GetTexture()->GetSubTextureCount(), 0);
}

// Going from 8 x 8 to 32 x 32 enlarges both sides and picks the nearest texel. Enlarging only the
// width, or keeping the size, stays with linear filtering despite the mark.
TEST_F(OpenGLTexture, NearestMarkMagnifiesWithTheNearestTexelOnlyWhenBothSidesGrow) {
  StartFrame();
  YBitmap bitmap(YSize{8, 8});
  FillPositions(bitmap);
  bitmap.SetFlag(YImage::kNearestNeighbour, true);
  struct Case {
    YRect destination;
    int filter;
  };
  for (const Case& c : {Case{{0, 0, 31, 31}, int(gl::kNearest)}, Case{{0, 0, 31, 7}, int(gl::kLinear)},
                        Case{{0, 0, 7, 7}, int(gl::kLinear)}}) {
    gl.Forget();
    drawer.StretchBlt(c.destination, bitmap, YRect{0, 0, 7, 7}, 255, kPaintAlphaBlend);
    EXPECT_EQ(gl.LastTexParameter(gl::kTextureMagFilter), c.filter);
  }
}

using OpenGLTextureThreads = RecordedDrawerTest;

// A worker thread has no current GL context, so destroying the bitmap there can only queue the
// texture name. The name is still live after the join and goes when the next StartFrame empties
// the queue.
TEST_F(OpenGLTextureThreads, TextureOfABitmapDestroyedOnAWorkerIsDeletedAtTheNextFrame) {
  StartFrame();
  auto bitmap = std::make_unique<YBitmap>(YSize{8, 8});
  bitmap->Fill(0xFFFFFFFFu);
  const YOpenGLTexture* texture = YOpenGLTexture::Get(*bitmap, false);
  ASSERT_NE(texture, nullptr);
  // Copied now, because the descriptor must not be read once its bitmap is gone.
  const unsigned int name = texture->GetName();
  drawer.EndFrame(0);
  std::thread worker([&] { bitmap.reset(); });
  worker.join();
  EXPECT_EQ(gl.liveTextures.count(name), 1u);
  StartFrame();
  EXPECT_EQ(gl.liveTextures.count(name), 0u);
  EXPECT_TRUE(YLibraryGlobals::Get().GetTexturesToDelete().IsEmpty());
}

TEST_F(OpenGLTexture, LastTeardownDeletesEveryDescriptorThroughItsOwner) {
  StartFrame();
  YBitmap bitmap(YSize{64, 64});
  FillPositions(bitmap);
  YAlphaMask mask;
  mask.SetSize(YSize{4, 4});
  YRect part{0, 0, 9, 9};
  YOpenGLTexture::Get(bitmap, part, true);
  YOpenGLTexture::Get(mask);
  drawer.FillCircle(YPoint{20, 20}, 5, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.EndFrame(0);
  // The four are the bitmap's descriptor, its 10 x 10 sub-texture, the mask's texture and the mask
  // made for the circle.
  EXPECT_EQ(YLibraryGlobals::Get().GetLiveTextures().GetCount(), 4);
  // The drawer gives up its context first, then the shared resources go. The bitmap and the mask
  // are still alive at that point, so their texture pointers have to be cleared or they would
  // refer to deleted descriptors.
  drawer.ReleaseContext();
  ReleaseAllOpenGLResources();
  EXPECT_EQ(YLibraryGlobals::Get().GetLiveTextures().GetCount(), 0);
  EXPECT_EQ(bitmap.GetTexture(), nullptr);
  EXPECT_EQ(mask.GetTexture(), nullptr);
  // The queued names went with the shared context, which was current to delete them.
  EXPECT_TRUE(gl.liveTextures.empty());
  EXPECT_EQ(binding.liveContexts, 0);
  // After a full teardown the binding is installed again, and creating a context has to work as it
  // did the first time.
  SetOpenGLBinding(&binding);
  ASSERT_TRUE(drawer.CreateContext(7));
}
