#pragma once

#include <cassert>
#include <cstdint>
#include <memory>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/images/YImage.h"

class YAlphaMask;
class YFont;
class YGDIObject;
class YResource;
class YStream;
struct YIMGBands;

// The paletted form's storage: the palette, then where the indexes lie: right behind this block,
// or in a system bitmap's memory.
struct YPaletteBlock {
  std::uint32_t palette[256];
  std::uint8_t* indexes;
};

// An image of 32-bit pixels (bytes blue, green, red, alpha; straight alpha), or in the paletted
// form 256 such colours and one index byte per pixel. Rows are top-down with a stride of exactly
// the width, so pixel (x, y) is element y * width + x. Colours passed in and out are the same
// 32-bit values (0xAARRGGBB read as a number).
class YBitmap : public YImage {
 public:
  YBitmap();
  // Opaque white pixels.
  explicit YBitmap(YSize size);
  // A copy of the pixels; the flags are a new image's plus the changed flag.
  explicit YBitmap(const YBitmap& source);
  YBitmap& operator=(const YBitmap&) = delete;
  ~YBitmap() override;

  bool IsPaletted() const { return paletted; }
  // The 32-bit form's pixels for reading; null when empty or paletted. Writes go through a
  // YBitmapWriter, which marks the bitmap changed.
  const std::uint32_t* GetPixels() const { return paletted ? nullptr : pixels; }
  const YPaletteBlock* GetPaletteBlock() const { return paletted ? paletteBlock : nullptr; }
  std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const { return pixels[std::int64_t{y} * width + x]; }
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color) {
    pixels[std::int64_t{y} * width + x] = color;
    SetChanged();
  }

  // Frees pixels, texture and system bitmaps; the flags and the density stay.
  void Clear();
  // The same size keeps a 32-bit bitmap's pixels; a new size gets opaque white pixels. A size that
  // is not positive empties the bitmap; one beyond the pixel limit also raises "Out of memory.".
  void SetSize(YSize size);
  // SetSize for a writer that sets every pixel before anything reads one: a new size's pixels are
  // left unfilled (a decoder that fails fills what it did not write).
  void SetSizeToOverwrite(YSize size);
  // Palette and indexes are left uninitialised.
  void SetSizePaletted(YSize size);
  // 32-bit pixels read in place from constant data that outlives the bitmap, never written or
  // freed by it: a bitmap to draw from only, handed out as const (a YBitmapWriter refuses it).
  void SetSizeOverConstantPixels(YSize size, const std::uint32_t* constantPixels);
  // This bitmap takes size, form and pixels of the source (no texture, no system bitmap).
  virtual void CopyFrom(const YBitmap& source);
  // Clear, then CopyFrom; the flags and the density stay this bitmap's own.
  YBitmap& Assign(const YBitmap& source);
  void SetAlpha(std::uint8_t alpha);
  void ConvertToTrueColor();
  // A 32-bit copy of a paletted source, or the source itself.
  static const YBitmap& TrueColorSource(const YBitmap& source, YBitmap& converted);
  // The rectangle clamped to the bitmap; a system bitmap keeps the rectangle as requested.
  void SetClipRect(const YRect& rect);

  // The system bitmap forms: the pixels (or the indexes) in a system surface that device contexts
  // copy from.
  void SetSizeWithSystemBitmap(YSize size);
  void SetSizePalettedWithSystemBitmap(YSize size, const std::uint32_t* palette);
  // A system bitmap holding a copy of the pixels (or the indexes).
  virtual void CreateSystemBitmap();
  // A system bitmap with the colours multiplied by alpha; later changes do not reach it.
  virtual void CreatePremultipliedSystemBitmap();
  virtual void ReleasePremultipliedSystemBitmap();
  YGDIObject* GetSystemBitmap() const { return systemBitmap.get(); }
  YGDIObject* GetPremultipliedSystemBitmap() const { return premultipliedSystemBitmap.get(); }

  // Samplers at pixel positions (integers are pixel centres), for 0 <= x <= width - 1 and
  // 0 <= y <= height - 1 of a 32-bit bitmap; positions beyond are clamped to the image.
  std::uint32_t SampleBilinear(float x, float y) const;
  std::uint32_t SampleBicubic(float x, float y) const;
  // Quality 0 nearest pixel, 1 bilinear, 2 bicubic, others draw nothing. The opacity is the
  // colour's alpha. The rectangle is clipped in place.
  void StretchCopy(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop, float sourceRight,
                   float sourceBottom, std::uint32_t color, std::int32_t quality);
  // This bitmap becomes the source at half its width and height, by a box weighted by alpha.
  void Halve(const YBitmap& source);
  void Resample(const YBitmap& source, YSize size, std::int32_t quality);
  void Rescale(YSize size, std::int32_t quality);

  // Fills and copies; rectangles are clipped in place and tell the caller what was drawn.
  void Fill(std::uint32_t color);
  void FillRect(YRect& rect, std::uint32_t color);
  // The pixels known to be 0: those of the last fill with 0, less what the blits that keep the
  // knowledge wrote since (the AlphaBlend blits of whole pixels, which blend onto those without
  // reading them); any other change forgets it. Empty when nothing is known.
  YRect GetKnownZeroArea() const { return zeroAreaAt == GetChangeCount() ? zeroArea : YRect{0, 0, -1, -1}; }
  // After such a blit wrote `written`, having found `known` as the known zero area before it.
  void KeepKnownZeroArea(const YRect& known, const YRect& written);
  void CopyRect(YRect& destination, const YBitmap& source, std::int32_t sourceX, std::int32_t sourceY);
  // The blit, pattern, mask and glyph kernels of one paint mode (gui/drawing/drawer/BitmapBlits.h,
  // the glyphs' in DrawerText.cpp); the opacity word's top byte is the opacity. Rectangles are
  // clipped in place.
  template <class Blend>
  void BitBltKernel(YRect& rect, const YBitmap& source, YPoint sourceOrigin, const std::uint32_t& opacityWord);
  template <class Blend>
  void PatBltKernel(YRect& rect, const YBitmap& pattern, const YRect& source, const std::uint32_t& opacityWord,
                    std::int32_t originLeft, std::int32_t originTop);
  template <class Blend>
  void AlphaMaskKernel(YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, const std::uint32_t& color);
  template <class Blend>
  void AlignedTextOutKernel(const YRect& rect, const YString& text, const YFont& font, std::uint8_t flags,
                            const std::uint32_t& color);
  // Bilinear samples of the source rectangle turned by angle (radians) about its centre, mapped
  // from the rectangle as passed, so clipping never moves the picture; the opacity is the
  // colour's alpha.
  void RotatedCopy(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop, float sourceRight,
                   float sourceBottom, float angle, std::uint32_t color);
  // The vertical edges of an outline in the Overlay paint mode.
  void OverlayVerticalLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint32_t color);
  // One-pixel runs and outlines in one paint mode (the blend types of gui/drawing/drawer/Blends.h,
  // defined in BitmapShapes.h), clipped to the clip rectangle; the ends come in either order.
  template <class Blend>
  void PaintVerticalSpan(std::int32_t x, std::int32_t y0, std::int32_t y1, const std::uint32_t& color);
  template <class Blend>
  void PaintHorizontalSpan(std::int32_t x0, std::int32_t y, std::int32_t x1, const std::uint32_t& color);
  // Top and bottom rows, then the columns between them; expects top <= bottom.
  template <class Blend>
  void RectangleT(const YRect& rect, const std::uint32_t& color);
  // The rectangle is clipped in place.
  template <class Blend>
  void FillRectangleT(YRect& rect, const std::uint32_t& color);
  // One-pixel anti-aliased lines (gui/drawing/drawer/LineKernels.h): between whole pixels, and
  // between double positions, whose points are clipped in place.
  template <class Blend>
  void LineKernel(YPoint from, YPoint to, const std::uint32_t& color);
  template <class Blend>
  void LineFKernel(YPointF& from, YPointF& to, const std::uint32_t& color);
  // The outline with every pixel set to the colour, alpha included.
  void RectangleCopy(const YRect& rect, std::uint32_t color);
  // Anti-aliased round rectangles (defined in RoundShapeKernels.h); expect left <= right and
  // top <= bottom and limit the radius to half the extent themselves.
  template <class Blend>
  void RoundRectangleT(const YRect& rect, std::int32_t radius, const std::uint32_t& color);
  template <class Blend>
  void FillRoundRectangleT(const YRect& rect, std::int32_t radius, const std::uint32_t& color);
  // The stretching, turning and arc kernels of the drawer, one instance per paint mode (defined in
  // gui/drawing/drawer/StretchKernels.h). Source corners are float pixel positions; the colour
  // word's top byte is the opacity; the rectangle is narrowed in place.
  template <class Blend>
  void StretchBltKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                        float sourceRight, float sourceBottom, const std::uint32_t& color);
  template <class Blend>
  void StretchBltHKernel(YRect& destination, const YBitmap* source, float startColumn, std::int32_t startRow,
                         float endColumn, std::int32_t endRow, const std::uint32_t* color);
  template <class Blend>
  void StretchBltVKernel(YRect& destination, const YBitmap* source, std::int32_t startColumn, float startRow,
                         std::int32_t endColumn, float endRow, const std::uint32_t* color);
  template <class Blend>
  void RotatedBltKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                        float sourceRight, float sourceBottom, float angle, const std::uint32_t& color);
  template <class Blend>
  void StretchBltArcKernel(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                           float sourceRight, float sourceBottom, double startAngle, double endAngle,
                           const std::uint32_t& color);
  void FlipVertical();
  void RotateClockwise();
  // Gives fully transparent pixels the colours of their nearest visible neighbours, so that
  // interpolation does not pull other colours in at shape edges.
  void BleedTransparentColors();

  // Colour adjustments of every pixel (or palette entry); alpha and the clip rectangle are ignored
  // and the changed flag is always set.
  void AdjustBrightnessContrast(double contrast, double brightness);
  void AdjustHSV(double hue, double saturation, double value);
  void ChangeSaturation(std::int32_t offset, float factor);
  void InvertBrightness();
  void Invert();

  // Image files. Readers replace the whole bitmap and fail with a YException; what a failed read
  // leaves is as far as it got. Palette and grey PNG and colour-mapped TGA become the paletted
  // form with a system bitmap, everything else 32-bit pixels.
  void LoadPNG(YStream& stream);
  void LoadPNGFile(const YString& name);
  void SavePNG(YStream& stream) const;
  void SavePNGFile(const YString& name) const;
  void LoadJPEG(YStream& stream);
  void LoadTGA(YStream& stream);
  void LoadTGAResource(YResource& resource);
  void LoadYIMG(YStream& stream);
  // Reads a YIMG image held in a constant block in place: the block is never copied or written.
  // The block is the library's own data, whose integrity is the library's: its deflated parts are
  // inflated without computing their Adler-32 check values.
  void LoadYIMGFromMemory(const std::uint8_t* data, std::int32_t size);
  // The same halved as Halve halves it. A block of deflated pixels with even sides is inflated two
  // rows at a time into the half, so the whole picture is never held.
  void LoadYIMGHalvedFromMemory(const std::uint8_t* data, std::int32_t size);
  // One band of such a block's rows alone, inflated from its restart point, halved as Halve halves
  // it or not: the bitmap becomes those rows (the band's first row is its row 0).
  void LoadYIMGBandFromMemory(const std::uint8_t* data, std::int32_t size, const YIMGBands& bands, std::int32_t band,
                              bool halved);
  // Such a block of deflated pixels of at least 2 x 2 (halved or not, as above) stretched to the size
  // as a bilinear StretchCopy of the whole picture over every pixel makes it, each row stretched
  // as soon as the rows it reads are inflated: the picture is never held. False, with nothing
  // read, for any other block.
  bool LoadYIMGStretchedFromMemory(const std::uint8_t* data, std::int32_t size, YSize stretchedSize, bool halved);
  // Only the header: the bitmap gets the image's size and no pixels, a state that only the image
  // repository creates and never hands out (it decodes first).
  void ReadYIMGSize(YStream& stream);
  // Undoes the frame delta of a strip of frames rowsPerFrame high, in place.
  void DecodeFrameDelta(std::int32_t rowsPerFrame);
  // Reads an alpha plane stored with every frame after the first as its difference to the first.
  void ReadKeyedAlpha(YStream& stream, std::int32_t rowsPerFrame);
  // Chooses the reader by the extension, with TGA as the last try for every name.
  void LoadFile(const YString& name);
  // A size and no pixels, the repository's state of images not decoded yet; only the repository
  // makes it (through ReadYIMGSize or for an adjusted copy) and hands out no such bitmap.
  void SetSizeWithoutPixels(YSize size);
  bool IsSizedWithoutPixels() const { return width > 0 && pixels == nullptr; }

  // Where the line operations of the drawers continue; undefined until one sets them.
  const YPoint& GetLinePosition() const { return linePosition; }
  void SetLinePosition(YPoint position) { linePosition = position; }
  const YPointF& GetLinePositionF() const { return linePositionF; }
  void SetLinePositionF(YPointF position) { linePositionF = position; }

 private:
  friend class YBitmapWriter;
  std::uint8_t* GetIndexes() const { return paletteBlock->indexes; }
  // The colours that per-colour operations change: all pixels, or the 256 palette entries.
  std::uint32_t* GetColors(std::int64_t& count) const;
  std::int64_t GetPixelCount() const { return std::int64_t{width} * height; }
  void LoadYIMG(YStream& stream, bool verifyChecksums);
  // Fills the bitmap, already sized, from rows of sourceWidth deflated pixels, halved: row j of it
  // from the stream's rows 2j and 2j + 1. What a failed read leaves unwritten becomes white.
  void ReadHalvedRows(YStream& inflating, std::int32_t sourceWidth);
  bool PixelsInSystemBitmap() const;
  // Takes over another bitmap's storage, size and form; the other is left empty.
  void TakeStorage(YBitmap& other);

  bool paletted = false;
  // The pixels lie in constant data (SetSizeOverConstantPixels).
  bool pixelsConstant = false;
  union {
    std::uint32_t* pixels = nullptr;
    YPaletteBlock* paletteBlock;
  };
  std::unique_ptr<YGDIObject> systemBitmap;
  std::unique_ptr<YGDIObject> premultipliedSystemBitmap;
  YPoint linePosition;
  YPointF linePositionF;
  YRect zeroArea{0, 0, -1, -1};
  std::uint32_t zeroAreaAt = 0;
};

// Write access to a bitmap's storage. The bitmap is marked changed (its texture and kept
// stretches stale) when the writer is made and again when it goes: a draw of the bitmap in
// between sees what was written so far, and every write through it is seen after.
class YBitmapWriter {
 public:
  explicit YBitmapWriter(YBitmap& bitmap) : bitmap(bitmap) {
    assert(!bitmap.pixelsConstant);
    bitmap.SetChanged();
  }
  ~YBitmapWriter() { bitmap.SetChanged(); }
  YBitmapWriter(const YBitmapWriter&) = delete;
  YBitmapWriter& operator=(const YBitmapWriter&) = delete;

  // The 32-bit form's pixels; null when empty or paletted.
  std::uint32_t* Pixels() const { return bitmap.paletted ? nullptr : bitmap.pixels; }
  // The paletted form's palette and indexes; null when empty or 32-bit.
  YPaletteBlock* PaletteBlock() const { return bitmap.paletted ? bitmap.paletteBlock : nullptr; }

 private:
  YBitmap& bitmap;
};
