#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

class YAlphaMask;
class YBitmap;
class YRegion;
class YImage;

// The GL texture of an image: one texture of the whole image, or sub-textures of rectangles of it
// (for patterns, whose edges must be the rectangle's, and for images beyond the texture size
// limit). The image owns it in its texture slot; one descriptor serves every window because all
// contexts share their textures. Made and uploaded on the GUI thread inside a frame; it may die
// anywhere, so it never calls GL when it dies: its name waits in the queue of names to delete.
class YOpenGLTexture {
 public:
  static constexpr std::uint8_t kUploaded = 1;
  // Magnified with the nearest texel when drawn larger in both directions (the image's mark).
  static constexpr std::uint8_t kNearest = 2;
  // Uploaded to repeat: wrapping, and rescaled to fill a power-of-two texture.
  static constexpr std::uint8_t kRepeating = 4;

  YOpenGLTexture();
  virtual ~YOpenGLTexture();
  YOpenGLTexture(const YOpenGLTexture&) = delete;
  YOpenGLTexture& operator=(const YOpenGLTexture&) = delete;

  // The image's descriptor, made or refreshed when the image changed: true when it must be
  // uploaded. False with out untouched for an empty image.
  static bool CreateDescriptor(YImage& image, YOpenGLTexture*& out);
  // The texture to draw the rectangle of a bitmap from, or null. Without repeat a sub-texture
  // rewrites the rectangle to the whole of it.
  static YOpenGLTexture* Get(YBitmap& bitmap, YRect& rect, bool repeat);
  static YOpenGLTexture* Get(YBitmap& bitmap, bool repeat);
  static YOpenGLTexture* Get(YAlphaMask& mask);

  // Brings the bitmap's whole texture up to date when only the region's pixels changed since its
  // last upload: just those rectangles are sent. Without a whole, clamped texture of the bitmap's
  // size (first use, a resize, a failed send) the whole bitmap is uploaded. Gives the pixels sent,
  // -1 after a failure.
  static std::int64_t UpdateChanged(YBitmap& bitmap, const YRegion& changed);
  static void Upload(YOpenGLTexture& texture, const YBitmap& bitmap, bool repeat);
  static void UploadAlphaMask(YOpenGLTexture& texture, const YAlphaMask& mask);
  // Raises "Error loading OpenGL texture: " with the error's text when GL reports one.
  static void FinishUpload(YOpenGLTexture& texture, bool repeat);

  // The index of the sub-texture of exactly that rectangle, or -1.
  static std::int32_t FindSubTexture(const YOpenGLTexture& descriptor, const YRect& rect);
  // Takes ownership; keeps the list in ascending order of rectangle.
  static std::int32_t InsertSubTexture(YOpenGLTexture& descriptor, std::unique_ptr<YOpenGLTexture> sub);

  unsigned int GetName() const { return name; }
  std::uint8_t GetFlags() const { return flags; }
  std::int32_t GetContentWidth() const { return content.width; }
  std::int32_t GetContentHeight() const { return content.height; }
  std::int32_t GetAllocatedWidth() const { return allocated.width; }
  std::int32_t GetAllocatedHeight() const { return allocated.height; }
  double GetScaleU() const { return scaleU; }
  double GetScaleV() const { return scaleV; }
  const YRect& GetRect() const { return rect; }
  std::int32_t GetSubTextureCount() const { return static_cast<std::int32_t>(subTextures.size()); }
  const YOpenGLTexture& GetSubTexture(std::int32_t index) const { return *subTextures[std::size_t(index)]; }
  // The image whose pixels it holds: the bitmap, else the mask; null before the first upload.
  YImage* GetOwner() const;

 private:
  static YOpenGLTexture* GetWhole(YBitmap& bitmap, bool repeat);

  YImage* bitmapOwner = nullptr;
  YImage* maskOwner = nullptr;
  unsigned int name = 0;
  std::uint8_t flags = 0;
  YSize content;
  YSize allocated;
  double scaleU = 1.0;
  double scaleV = 1.0;
  YRect rect;
  std::vector<std::unique_ptr<YOpenGLTexture>> subTextures;
};
