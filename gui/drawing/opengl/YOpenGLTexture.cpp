/*
 * Keeps each image's pixels available as GL textures and uploads them when a draw asks for them.
 * The Get overloads go through CreateDescriptor, which finds or makes the image's descriptor and
 * notices changed pixels; they then upload either the whole bitmap, a mask or a cut-out rectangle.
 * Both upload paths end in FinishUpload, which checks for GL errors, sets filtering and wrapping
 * on the bound texture and unbinds it. UpdateChanged is the cheaper route that patches an existing
 * texture. Construction and destruction share a lock, a list of live textures and a queue of names
 * to delete held by YLibraryGlobals.
 */
#include "gui/drawing/opengl/YOpenGLTexture.h"

#include <algorithm>
#include <cstring>

#include "foundation/graphics/YRegion.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "platform/opengl/GLFunctions.h"

namespace gl = platform::gl;

namespace {

// Orders by left, then top, right and bottom. Two rectangles compare as neither less only when all
// four sides are equal, so a binary search with this order finds exact matches. The search and the
// insertion must both use it.
bool RectLess(const YRect& a, const YRect& b) {
  if (a.left != b.left) return a.left < b.left;
  if (a.top != b.top) return a.top < b.top;
  if (a.right != b.right) return a.right < b.right;
  return a.bottom < b.bottom;
}

// Row i of the padded picture is the source's row min(i, height - 1); past the content width each
// row repeats its last pixel, so linear filtering at the edges sees no foreign colour.
template <class Pixel>
void PadReplicating(const Pixel* source, std::int32_t width, std::int32_t height, Pixel* target,
                    std::int32_t targetWidth, std::int32_t targetHeight) {
  for (std::int32_t y = 0; y < targetHeight; ++y) {
    // The row offset is widened to 64 bits before the multiplication, so a large picture cannot
    // overflow a 32-bit product.
    const Pixel* row = source + std::int64_t{std::min(y, height - 1)} * width;
    Pixel* out = target + std::int64_t{y} * targetWidth;
    // Needs width and height of at least 1 and a target no smaller than the source: with width 0,
    // row[width - 1] would read in front of the row. Padding 3x3 to 4x4 copies three pixels,
    // repeats pixel 2 in column 3, and fills row 3 from row 2.
    std::memcpy(out, row, sizeof(Pixel) * std::size_t(width));
    std::fill(out + width, out + targetWidth, row[width - 1]);
  }
}

// The 32-bit pixels of a bitmap: its own, or a converted copy of a paletted one.
const YBitmap& TrueColor(const YBitmap& bitmap, std::unique_ptr<YBitmap>& converted) {
  if (!bitmap.IsPaletted()) return bitmap;
  // The caller's pointer owns the copy, so it must live as long as the returned reference is used.
  converted = std::make_unique<YBitmap>(bitmap);
  converted->ConvertToTrueColor();
  return *converted;
}

// Errors left by earlier drawing must not count against the next upload.
void DrainErrors() {
  // GL can hold several error flags and GetError hands back one per call, hence the loop. The
  // bound of 16 ends it even if errors keep coming, as they may without a current context.
  for (std::int32_t i = 0; i < 16 && platform::GL().GetError() != gl::kNoError; ++i) {
  }
}

}  // namespace

YOpenGLTexture::YOpenGLTexture() {
  // Generating a name needs a current GL context, so textures can only be constructed where one is
  // bound.
  platform::GL().GenTextures(1, &name);
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  YLocker hold(&globals.GetTextureLock());
  globals.GetLiveTextures().Append(this);
}

YOpenGLTexture::~YOpenGLTexture() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  {
    YLocker hold(&globals.GetTextureLock());
    auto& live = globals.GetLiveTextures();
    // Searched from the newest entry backwards, which finds short-lived textures quickly.
    for (std::int32_t i = live.GetCount() - 1; i >= 0; --i) {
      if (live[i] == this) {
        live.RemoveAt(i, false);
        break;
      }
    }
    // The name is only queued, under the same lock as the live list. Without a shared context
    // there is nothing to delete it from, so it is dropped.
    if (OpenGLProcess().sharedContextExists.load(std::memory_order_acquire) && name != 0)
      globals.GetTexturesToDelete().Append(static_cast<std::int32_t>(name));
  }
  // Cleared once the lock is released, because the destructor of each sub-texture takes the same
  // lock for itself.
  subTextures.clear();
}

YImage* YOpenGLTexture::GetOwner() const { return bitmapOwner != nullptr ? bitmapOwner : maskOwner; }

bool YOpenGLTexture::CreateDescriptor(YImage& image, YOpenGLTexture*& out) {
  // False has two meanings here, told apart by out: an empty image leaves it untouched, while an
  // unchanged one sets it to the existing descriptor. Callers therefore start with a null pointer
  // and test that.
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  YOpenGLTexture* descriptor = image.GetTexture();
  if (!image.IsChanged() && descriptor != nullptr) {
    out = descriptor;
    return false;
  }
  image.ClearChanged();
  if (descriptor == nullptr) {
    descriptor = new YOpenGLTexture;
    // The owner is known from the start, so the last teardown always finds the image.
    if (dynamic_cast<YAlphaMask*>(&image) != nullptr)
      descriptor->maskOwner = &image;
    else
      descriptor->bitmapOwner = &image;
    image.SetTexture(descriptor);
  }
  out = descriptor;
  // Right and bottom are inclusive: a 64x32 image gives {0, 0, 63, 31}.
  descriptor->rect = YRect{0, 0, image.GetWidth() - 1, image.GetHeight() - 1};
  descriptor->flags = static_cast<std::uint8_t>(descriptor->flags & ~kUploaded);
  // Sub-textures hold pixels of the former content, so they go as soon as the image has changed
  // and are cut again on demand.
  descriptor->subTextures.clear();
  return true;
}

YOpenGLTexture* YOpenGLTexture::Get(YBitmap& bitmap, YRect& rect, bool repeat) {
  return Guarded("YOpenGLTexture::Get", static_cast<YOpenGLTexture*>(nullptr), [&]() -> YOpenGLTexture* {
    // The rectangle is inclusive, so right + 1 is compared with the width: for a bitmap 100 wide,
    // the whole has right 99.
    const bool whole = rect.left == 0 && rect.top == 0 && rect.right + 1 == bitmap.GetWidth() &&
                       rect.bottom + 1 == bitmap.GetHeight();
    if (whole) return GetWhole(bitmap, repeat);
    const std::int32_t limit = OpenGLProcess().maxTextureSize;
    // A bitmap within the size limit is drawn from its whole texture, and rect stays as it is
    // because its coordinates are valid there. A repeating pattern cannot do this, since wrapping
    // happens at the edges of the texture and not of the rectangle.
    if (!repeat && bitmap.GetWidth() <= limit && bitmap.GetHeight() <= limit) return GetWhole(bitmap, false);
    YOpenGLTexture* descriptor = nullptr;
    // The result is not needed: the descriptor's own texture is not uploaded on this path, it only
    // carries the list of sub-textures, which this call has emptied if the bitmap changed.
    CreateDescriptor(bitmap, descriptor);
    if (descriptor == nullptr) return nullptr;
    // Only the part inside the bitmap can be copied out.
    YRect part{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bitmap.GetWidth() - 1),
               std::min(rect.bottom, bitmap.GetHeight() - 1)};
    if (part.IsEmpty()) return nullptr;
    // The key is the clipped part, so requests that differ only outside the bitmap share one
    // sub-texture.
    std::int32_t index = FindSubTexture(*descriptor, part);
    YOpenGLTexture* sub = nullptr;
    if (index >= 0) {
      sub = descriptor->subTextures[std::size_t(index)].get();
    } else {
      auto made = std::make_unique<YOpenGLTexture>();
      made->bitmapOwner = &bitmap;
      made->rect = part;
      sub = made.get();
      InsertSubTexture(*descriptor, std::move(made));
      // Inclusive sides again: the part {10, 20, 41, 51} makes a piece of 32x32.
      YBitmap piece(YSize{part.right - part.left + 1, part.bottom - part.top + 1});
      YRect target{0, 0, piece.GetWidth() - 1, piece.GetHeight() - 1};
      std::unique_ptr<YBitmap> converted;
      piece.CopyRect(target, TrueColor(bitmap, converted), part.left, part.top);
      // Upload reads the nearest-neighbour mark from the bitmap it is given, so the piece has to
      // carry the mark of the original.
      piece.SetFlag(YImage::kNearestNeighbour, (bitmap.GetFlags() & YImage::kNearestNeighbour) != 0);
      Upload(*sub, piece, repeat);
    }
    // The caller's rectangle now refers to the sub-texture: {100, 50, 163, 81} becomes {0, 0, 63,
    // 31}. The content size is used, not the allocated one, so padding is never included.
    if (!repeat) rect = YRect{0, 0, sub->content.width - 1, sub->content.height - 1};
    return sub;
  });
}

YOpenGLTexture* YOpenGLTexture::Get(YBitmap& bitmap, bool repeat) {
  return Guarded("YOpenGLTexture::Get", static_cast<YOpenGLTexture*>(nullptr),
                 [&]() -> YOpenGLTexture* { return GetWhole(bitmap, repeat); });
}

// Uploads only when the image changed, nothing was uploaded yet, or a clamped texture must now
// repeat. A repeating texture also serves later requests without repeat, so alternating uses do
// not upload over and over.
YOpenGLTexture* YOpenGLTexture::GetWhole(YBitmap& bitmap, bool repeat) {
  YOpenGLTexture* descriptor = nullptr;
  const bool refresh = CreateDescriptor(bitmap, descriptor);
  if (descriptor == nullptr) return nullptr;
  // A texture first uploaded to clamp is uploaded again when a pattern needs it to repeat.
  if (!refresh && (descriptor->flags & kUploaded) != 0 && (!repeat || (descriptor->flags & kRepeating) != 0))
    return descriptor;
  descriptor->bitmapOwner = &bitmap;
  // A failed upload still hands out the descriptor: the image draws with what the texture holds.
  Guarded("YOpenGLTexture::Get (create texture)", [&] { Upload(*descriptor, bitmap, repeat); });
  return descriptor;
}

YOpenGLTexture* YOpenGLTexture::Get(YAlphaMask& mask) {
  return Guarded("YOpenGLTexture::Get (create texture alphamask)", static_cast<YOpenGLTexture*>(nullptr),
                 [&]() -> YOpenGLTexture* {
                   YOpenGLTexture* descriptor = nullptr;
                   // Returns null for an empty mask and the existing descriptor for an unchanged
                   // one; only a new or changed mask goes on to the upload.
                   if (!CreateDescriptor(mask, descriptor)) return descriptor;
                   descriptor->maskOwner = &mask;
                   Guarded("YOpenGLTexture::Get (create texture alphamask)",
                           [&] { UploadAlphaMask(*descriptor, mask); });
                   return descriptor;
                 });
}

std::int64_t YOpenGLTexture::UpdateChanged(YBitmap& bitmap, const YRegion& changed) {
  return Guarded("YOpenGLTexture::UpdateChanged", std::int64_t{-1}, [&]() -> std::int64_t {
    const std::int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
    YOpenGLTexture* texture = bitmap.GetTexture();
    // Patching writes texels at the bitmap's own coordinates, so the texture must hold the bitmap
    // unscaled from texel 0,0. A repeating one may have been resampled, and a paletted bitmap has
    // no 32-bit pixels to send. The mask ignores kNearest: flags 3 pass, flags 5 (uploaded and
    // repeating) do not.
    const bool patchable = texture != nullptr && (texture->flags & (kUploaded | kRepeating)) == kUploaded &&
                           texture->subTextures.empty() && texture->content == YSize{width, height} &&
                           !bitmap.IsPaletted() && bitmap.GetPixels() != nullptr;
    if (!patchable) {
      // Marking the bitmap as changed keeps GetWhole from returning early with the old texture. An
      // empty bitmap yields no descriptor and counts as 0 pixels sent.
      bitmap.SetChanged();
      return GetWhole(bitmap, false) != nullptr ? std::int64_t{width} * height : 0;
    }
    const platform::GLFunctions& f = platform::GL();
    DrainErrors();
    f.BindTexture(gl::kTexture2D, texture->name);
    // GL must step by the full bitmap width from row to row, although only part of each row is
    // sent.
    f.PixelStorei(gl::kUnpackRowLength, width);
    std::int64_t sent = 0;
    for (const YRect& rect : changed.Clipped(YRect{0, 0, width - 1, height - 1})) {
      // The skips select the start inside the bitmap while the pointer stays at its first pixel.
      // In a bitmap 100 wide, {8, 4, 23, 11} starts at pixel 4 * 100 + 8 = 408 and sends 16 * 8 =
      // 128 pixels.
      f.PixelStorei(gl::kUnpackSkipPixels, rect.left);
      f.PixelStorei(gl::kUnpackSkipRows, rect.top);
      const std::int32_t w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
      // Texture rows run as the bitmap's, top row first.
      f.TexSubImage2D(gl::kTexture2D, 0, rect.left, rect.top, w, h, gl::kBGRA, gl::kUnsignedByte, bitmap.GetPixels());
      sent += std::int64_t{w} * h;
    }
    // This unpack state belongs to the context and would outlast the call. The other uploads here
    // pass tightly packed rows and rely on these zeros.
    f.PixelStorei(gl::kUnpackRowLength, 0);
    f.PixelStorei(gl::kUnpackSkipPixels, 0);
    f.PixelStorei(gl::kUnpackSkipRows, 0);
    f.BindTexture(gl::kTexture2D, 0);
    // One check after the loop covers all the rectangles, which is why old errors were drained
    // before it.
    if (f.GetError() != gl::kNoError) {
      // What the texture holds is unknown now.
      bitmap.SetChanged();
      return GetWhole(bitmap, false) != nullptr ? std::int64_t{width} * height : 0;
    }
    // The texture matches the bitmap again; a mark left set would make the next Get upload
    // everything.
    bitmap.ClearChanged();
    return sent;
  });
}

void YOpenGLTexture::Upload(YOpenGLTexture& texture, const YBitmap& bitmap, bool repeat) {
  const platform::GLFunctions& f = platform::GL();
  std::unique_ptr<YBitmap> converted;
  const YBitmap& source = TrueColor(bitmap, converted);
  // Set before any GL call, so the descriptor counts as uploaded even if the upload then throws.
  texture.flags |= kUploaded;
  texture.flags = static_cast<std::uint8_t>(texture.flags & ~(kNearest | kRepeating));
  if ((bitmap.GetFlags() & YImage::kNearestNeighbour) != 0) texture.flags |= kNearest;
  if (repeat) texture.flags |= kRepeating;
  f.BindTexture(gl::kTexture2D, texture.name);
  const std::int32_t width = source.GetWidth();
  const std::int32_t height = source.GetHeight();
  // Assumes a texture of exactly the bitmap's size; only the padded path below replaces the
  // allocated size and the scales.
  texture.content = texture.allocated = YSize{width, height};
  texture.scaleU = texture.scaleV = 1.0;
  if (width <= 0 || height <= 0 || source.GetPixels() == nullptr) {
    f.BindTexture(gl::kTexture2D, 0);
    return;
  }
  YOpenGLProcess& process = OpenGLProcess();
  if (process.nonPowerOfTwoTextures) {
    // A stale error would be taken for a refusal of this size, and the whole process would switch
    // to padded textures.
    DrainErrors();
    f.TexImage2D(gl::kTexture2D, 0, int(gl::kRGBA), width, height, 0, gl::kBGRA, gl::kUnsignedByte,
                 source.GetPixels());
    if (f.GetError() == gl::kNoError) {
      FinishUpload(texture, repeat);
      return;
    }
  }
  // Remembered for the process, so later uploads skip the attempt at the native size and pad at
  // once.
  process.nonPowerOfTwoTextures = false;
  texture.allocated = YSize{PowerOfTwoSide(width), PowerOfTwoSide(height)};
  YBitmap padded(texture.allocated);
  if (repeat) {
    // One repetition still spans the whole texture.
    padded.Resample(source, texture.allocated, 1);
  } else {
    const YBitmapWriter write(padded);
    PadReplicating(source.GetPixels(), width, height, write.Pixels(), texture.allocated.width,
                   texture.allocated.height);
    // The scales are the share of the texture that holds content: 100x60 in a 128x64 texture gives
    // 0.78125 and 0.9375. The resampled repeating picture fills its texture and keeps 1.0.
    texture.scaleU = double(width) / texture.allocated.width;
    texture.scaleV = double(height) / texture.allocated.height;
  }
  f.TexImage2D(gl::kTexture2D, 0, int(gl::kRGBA), texture.allocated.width, texture.allocated.height, 0, gl::kBGRA,
               gl::kUnsignedByte, padded.GetPixels());
  FinishUpload(texture, repeat);
}

void YOpenGLTexture::UploadAlphaMask(YOpenGLTexture& texture, const YAlphaMask& mask) {
  const platform::GLFunctions& f = platform::GL();
  texture.flags |= kUploaded;
  f.BindTexture(gl::kTexture2D, texture.name);
  const std::int32_t width = mask.GetWidth();
  const std::int32_t height = mask.GetHeight();
  texture.content = YSize{width, height};
  // Masks are always padded, whatever the driver takes.
  texture.allocated = YSize{PowerOfTwoSide(width), PowerOfTwoSide(height)};
  texture.scaleU = double(width) / texture.allocated.width;
  texture.scaleV = double(height) / texture.allocated.height;
  if (mask.GetCoverage() == nullptr || width <= 0 || height <= 0) {
    f.BindTexture(gl::kTexture2D, 0);
    return;
  }
  // One byte of coverage for each texel of the allocated size, matching the alpha-only format sent
  // below.
  std::vector<std::uint8_t> buffer(std::size_t(texture.allocated.width) * std::size_t(texture.allocated.height));
  PadReplicating(mask.GetCoverage(), width, height, buffer.data(), texture.allocated.width, texture.allocated.height);
  DrainErrors();
  f.TexImage2D(gl::kTexture2D, 0, int(gl::kAlpha), texture.allocated.width, texture.allocated.height, 0, gl::kAlpha,
               gl::kUnsignedByte, buffer.data());
  FinishUpload(texture, false);
}

// Works on whichever texture is bound, so the caller must still have its texture bound. It is
// unbound on both ways out, also before the exception.
void YOpenGLTexture::FinishUpload(YOpenGLTexture& texture, bool repeat) {
  (void)texture;
  const platform::GLFunctions& f = platform::GL();
  const gl::Enum error = f.GetError();
  if (error != gl::kNoError) {
    f.BindTexture(gl::kTexture2D, 0);
    const unsigned char* text = f.ErrorString != nullptr ? f.ErrorString(error) : nullptr;
    YString message("Error loading OpenGL texture: ");
    message.Append(YString::FromLatin1(text != nullptr ? reinterpret_cast<const char*>(text) : "unknown error"));
    throw YException(message);
  }
  // Only level 0 is loaded, while GL's default minifying filter expects mipmaps; without this
  // setting the texture would be incomplete and not sampled.
  f.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, int(gl::kLinear));
  f.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, int(gl::kLinear));
  const int wrap = int(repeat ? gl::kRepeat : gl::kClampToEdge);
  f.TexParameteri(gl::kTexture2D, gl::kTextureWrapS, wrap);
  f.TexParameteri(gl::kTexture2D, gl::kTextureWrapT, wrap);
  f.BindTexture(gl::kTexture2D, 0);
}

std::int32_t YOpenGLTexture::FindSubTexture(const YOpenGLTexture& descriptor, const YRect& rect) {
  const auto& list = descriptor.subTextures;
  auto found = std::lower_bound(list.begin(), list.end(), rect,
                                [](const std::unique_ptr<YOpenGLTexture>& item, const YRect& key) {
                                  return RectLess(item->rect, key);
                                });
  // lower_bound gives the first entry not less than the key, which may be a different rectangle,
  // so equality is still checked.
  if (found == list.end() || (*found)->rect != rect) return -1;
  return static_cast<std::int32_t>(found - list.begin());
}

std::int32_t YOpenGLTexture::InsertSubTexture(YOpenGLTexture& descriptor, std::unique_ptr<YOpenGLTexture> sub) {
  auto& list = descriptor.subTextures;
  // The list is sorted by this rectangle, so it must be set before insertion and stay unchanged
  // afterwards.
  const YRect key = sub->rect;
  auto position = std::lower_bound(list.begin(), list.end(), key,
                                   [](const std::unique_ptr<YOpenGLTexture>& item, const YRect& value) {
                                     return RectLess(item->rect, value);
                                   });
  // Taken before the insertion, which may reallocate the vector and invalidate the iterator.
  const auto index = position - list.begin();
  list.insert(position, std::move(sub));
  return static_cast<std::int32_t>(index);
}
