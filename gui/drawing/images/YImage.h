#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

class YKeptStretches;
class YOpenGLTexture;

// What frees an image's texture; the OpenGL drawer installs it before it makes the first texture.
using YTextureDeleter = void (*)(YOpenGLTexture* texture);
void SetTextureDeleter(YTextureDeleter deleter);

// The base of every picture held in memory: size, clip rectangle, flags and the texture that the
// OpenGL drawer keeps for it. The changed flag is the drawer's only signal: whatever writes pixels
// sets it (from outside the image only its writer, YBitmapWriter or YAlphaMaskWriter, writes them),
// whatever frees the pixel storage deletes the texture instead.
class YImage {
 public:
  static constexpr std::uint8_t kChanged = 1;
  // Magnified with the nearest pixel when drawn larger in both directions.
  static constexpr std::uint8_t kNearestNeighbour = 2;
  // Measured in logical units: the drawer's scale divided by the pixel density.
  static constexpr std::uint8_t kDisplayScaled = 4;

  YImage(const YImage&) = delete;
  YImage& operator=(const YImage&) = delete;
  virtual ~YImage();

  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }
  bool IsEmpty() const { return width == 0; }
  const YRect& GetClipRect() const { return clip; }
  // The rectangle clamped to the image.
  void SetClipRect(const YRect& rect);

  std::uint8_t GetFlags() const { return flags; }
  bool IsChanged() const { return (flags & kChanged) != 0; }
  void SetChanged() {
    flags |= kChanged;
    ++changeCount;
    if (keptStretches != nullptr) DropKeptStretches();
  }
  // Counts every SetChanged (wrapping): what is known of the pixels holds while the count stays.
  std::uint32_t GetChangeCount() const { return changeCount; }
  void ClearChanged() { flags &= static_cast<std::uint8_t>(~kChanged); }
  // Turning kNearestNeighbour on or off sets the changed flag: the texture holds its filter.
  void SetFlag(std::uint8_t flag, bool on);
  std::uint8_t GetPixelDensity() const { return pixelDensity; }
  void SetPixelDensity(std::uint8_t density) { pixelDensity = density; }

  YOpenGLTexture* GetTexture() const { return texture; }
  // The image owns the texture from now on; a previous one is deleted.
  void SetTexture(YOpenGLTexture* newTexture);
  void DeleteTexture();

  // The stretched copies the bitmap drawer keeps of this image, made at first need and dropped
  // whenever the pixels change or go. Used on the drawing thread only, as the texture is.
  YKeptStretches& KeptStretches() const;
  void DropKeptStretches() const;

  // Intersects the rectangle with the clip rectangle; true when nothing is left.
  bool ClipToClipRect(YRect& rect) const;
  // Clips a copy from source, whose pixel (sourceX, sourceY) lands on the destination's top left,
  // to this image's clip rectangle and the source's size. True when nothing is left to copy.
  bool ClipBlitRects(YRect& destination, const YImage& source, std::int32_t& sourceX, std::int32_t& sourceY) const;

 protected:
  YImage() = default;
  // A non-empty size with the clip rectangle on the whole image.
  void SetGeometry(std::int32_t newWidth, std::int32_t newHeight);
  friend void ResetImageGeometry(YImage& image);

  std::int32_t width = 0;
  std::int32_t height = 0;
  YRect clip;
  std::uint8_t flags = kDisplayScaled;
  std::uint8_t pixelDensity = 1;
  std::uint32_t changeCount = 0;
  YOpenGLTexture* texture = nullptr;
  mutable YKeptStretches* keptStretches = nullptr;
};

// Size 0 x 0 and the empty clip rectangle.
void ResetImageGeometry(YImage& image);
