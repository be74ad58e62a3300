#pragma once

#include <cstdint>
#include <memory>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/images/YImage.h"

class YBitmap;
class YFont;
class YStream;
struct YTextLayout;

// An image of 8-bit coverage (0 transparent, 255 covered), one byte per pixel with a stride of
// exactly the width, into which anti-aliased shapes and text are rendered before they are blended
// with a colour. Whatever writes coverage marks the mask changed (its texture stale) and drops its
// coloured bitmap; resizing and loading drop the texture instead.
class YAlphaMask : public YImage {
 public:
  YAlphaMask();
  ~YAlphaMask() override;

  // The coverage for reading; writes go through a YAlphaMaskWriter.
  const std::uint8_t* GetCoverage() const { return coverage; }

  void Clear();
  // Always new storage, also for the same size; the coverage is not initialised. A size that is not
  // positive empties the mask; one beyond the pixel limit also raises "Out of memory.".
  void SetSize(YSize size);
  void Fill(std::uint8_t value);
  // An anti-aliased disc; every byte written replaces what the mask held.
  void FillCircle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha);
  // The same disc added to what the mask holds, saturating at 255: discs drawn over each other
  // accumulate.
  void AddCircle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha);
  // Adds the anti-aliased line of the bitmap drawer's LineToF, each touched byte gaining
  // ((value + 1) * coverage) >> 8 up to 255. The points are clipped in place.
  void LineF(YPointF& from, YPointF& to, std::uint8_t value);
  // The mask as a bitmap of one colour, kept until a different colour is asked for.
  YBitmap* GetColoredBitmap(std::uint32_t color);

  // The "MASK" stream. A stream that is not one, or is cut short, raises and leaves the mask as it
  // was.
  void LoadFromStream(YStream& stream);
  // Compressed data that does not inflate is read again as it is.
  void LoadFromMemory(const void* data, std::int64_t count, bool compressed);

  // Fills the rectangle (clipped in place) from the source region x0..x1, y0..y1 with filter 0
  // nearest pixel or 1 and 2 bilinear, scaled by the level; other filters draw nothing.
  void StretchFrom(YRect& rect, const YAlphaMask& source, float x0, float y0, float x1, float y1, std::uint8_t level,
                   std::int32_t filter);
  // This mask becomes the source at the size (0 x 0: an exact copy).
  void ResampleFrom(const YAlphaMask& source, YSize size, std::int32_t quality);
  void Resize(YSize size, std::int32_t quality);

  // Adds the source's coverage (or 255 minus it) scaled by level + 1, saturating at 255; the
  // rectangle's top left takes the source pixel at sourceOrigin. rect is clipped in place.
  void AddMask(YRect& rect, const YAlphaMask& source, YPoint sourceOrigin, std::uint8_t level, bool invert);
  // Adds every glyph of a layout that YTextLayout::Begin prepared.
  void AddLayout(YTextLayout& layout, std::uint8_t level);
  // Lays the text out in the rectangle and adds its glyphs; nothing for a font without face.
  void DrawText(const YRect& rect, const YString& text, YFont& font, std::uint8_t flags, std::uint8_t level);
  // The destination becomes this mask turned a quarter counter-clockwise, or clockwise.
  void CopyRotatedLeft(YAlphaMask& destination) const;
  void CopyRotatedRight(YAlphaMask& destination) const;

 private:
  friend class YAlphaMaskWriter;
  // The coverage has changed: the texture is stale and so is the coloured bitmap.
  void MarkWritten();
  template <class Write>
  void Circle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha, Write write);
  // Takes a coverage block of that size (or none for 0 x 0).
  void Adopt(std::uint8_t* newCoverage, std::int32_t newWidth, std::int32_t newHeight);

  std::unique_ptr<YBitmap> coloredBitmap;
  std::uint32_t coloredBitmapColor = 0xFFFFFFFF;
  std::uint8_t* coverage = nullptr;
};

// Write access to a mask's coverage, marked as a bitmap's writer marks its bitmap: when made and
// again when it goes.
class YAlphaMaskWriter {
 public:
  explicit YAlphaMaskWriter(YAlphaMask& mask) : mask(mask) { mask.MarkWritten(); }
  ~YAlphaMaskWriter() { mask.MarkWritten(); }
  YAlphaMaskWriter(const YAlphaMaskWriter&) = delete;
  YAlphaMaskWriter& operator=(const YAlphaMaskWriter&) = delete;

  // Null when the mask is empty.
  std::uint8_t* Coverage() const { return mask.coverage; }

 private:
  YAlphaMask& mask;
};
