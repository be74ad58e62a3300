// Truevision TGA images, raw or run-length coded.
#include <algorithm>
#include <cstring>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/files/StreamReading.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/resources/YResource.h"

namespace {

// Decodes TGA images into a bitmap: colour-mapped files become 8-bit indexes with a palette, the
// others 32-bit pixels. LoadTGA reads the stream strictly forwards, so identification field,
// colour map and pixels must be consumed in that order, even a part that isn't used.
// DecodeRunLength serves both forms, with lambdas that supply single elements and literal runs.
// Rows are decoded in file order and flipped at the end where needed.
constexpr std::int32_t kHeaderSize = 18;
// A bit of the image type byte: type 2 is raw true colour, type 10 (0x0A) the same run-length
// coded.
constexpr std::uint8_t kRunLengthCoded = 0x08;
// A bit of the descriptor byte; when it is clear, the file's first row is the bottom one.
constexpr std::uint8_t kTopFirst = 0x20;

[[noreturn]] void ThrowInvalidHeader() {
  throw YException(YString("Invalid file contents. Invalid TGA header."), kErrorStreamData);
}

[[noreturn]] void ThrowCorrupt() { throw YException(YString("TGA image file is corrupt.")); }

void ReadBulk(YStream& stream, void* buffer, std::int64_t count) {
  if (ReadAvailable(stream, buffer, count) < count) ThrowCorrupt();
}

// Returns 0xAARRGGBB. The depth must be 8, 16, 24 or 32, since an eighth of it is read into a
// four-byte buffer and the default branch takes it for 32; LoadTGA checks this before using it.
std::uint32_t ReadTrueColorPixel(YStream& stream, std::int32_t depth) {
  std::uint8_t bytes[4];
  ReadOrThrow(stream, bytes, depth / 8);
  switch (depth) {
    case 8:
      return 0xFF000000u | std::uint32_t{bytes[0]} * 0x010101u;
    case 16: {
      const std::uint32_t v = ReadUInt16LE(bytes);
      // The five-bit channels land in the upper bits of their bytes: 0x7C00, full red, gives
      // 0x00F80000.
      return (v & 0x8000 ? 0x80000000u : 0) | ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
    }
    case 24:
      return 0xFF000000u | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
    default:
      return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
  }
}

// Packets until count elements are decoded; a packet running past the end is cut there.
template <typename ReadOne, typename ReadLiterals, typename Element>
void DecodeRunLength(YStream& stream, Element* out, std::int64_t count, ReadOne readOne, ReadLiterals readLiterals) {
  std::int64_t done = 0;
  while (done < count) {
    std::uint8_t header;
    ReadOrThrow(stream, &header, 1);
    // The low seven bits hold the length less one: 0x83 is a run of 4 and 0x03 announces 4
    // literals. With 2 elements left, either writes 2.
    const std::int64_t length = std::min<std::int64_t>((header & 0x7F) + 1, count - done);
    if (header & 0x80) {
      // readOne is called once, before the fill, so a run consumes one element however long it is.
      std::fill_n(out + done, length, readOne());
    } else {
      readLiterals(out + done, length);
    }
    done += length;
  }
}

}  // namespace

void YBitmap::LoadTGA(YStream& stream) {
  Clear();
  std::uint8_t header[kHeaderSize];
  if (ReadAvailable(stream, header, kHeaderSize) < kHeaderSize) {
    throw YException(YString("Invalid file contents. No TGA header present."), kErrorStreamData);
  }
  SkipBytes(stream, header[0]);
  const bool colorMapped = header[1] != 0;
  const bool runLength = (header[2] & kRunLengthCoded) != 0;
  const std::int32_t mapLength = ReadUInt16LE(header + 5);
  const std::int32_t entryBits = header[7];
  const std::int32_t imageWidth = ReadUInt16LE(header + 12);
  const std::int32_t imageHeight = ReadUInt16LE(header + 14);
  const std::int32_t depth = header[16];
  // The limit of 256 entries fits both the palette array below and the one-byte indexes.
  if (colorMapped && (mapLength > 256 || entryBits < 24 || entryBits > 127)) ThrowInvalidHeader();
  // An empty image is no error: the bitmap stays cleared and the rest of the stream unread.
  if (imageWidth == 0 || imageHeight == 0) return;
  const std::int64_t count = LimitedPixelCount(imageWidth, imageHeight);
  if (count < 0) ThrowInvalidHeader();
  const YSize size{imageWidth, imageHeight};

  // A depth we can't decode leaves the image white: flipping it would change nothing, and for a
  // header-only file of millions of pixels it would be most of the work.
  bool decoded = true;
  if (colorMapped) {
    std::uint32_t palette[256];
    // An index may lie beyond mapLength, so the entries the file doesn't supply get a defined
    // colour.
    std::fill_n(palette, 256, 0xFFFFFFFFu);
    if (entryBits == 24 || entryBits == 32) {
      for (std::int32_t i = 0; i < mapLength; ++i) palette[i] = ReadTrueColorPixel(stream, entryBits);
    } else {
      // Entries of other sizes are not understood; skipping them keeps the indexes in place.
      SkipBytes(stream, std::int64_t{mapLength} * ((entryBits + 7) / 8));
    }
    SetSizePalettedWithSystemBitmap(size, palette);
    std::uint8_t* indexes = paletteBlock->indexes;
    if (runLength) {
      DecodeRunLength(
          stream, indexes, count,
          [&stream] {
            std::uint8_t index;
            ReadOrThrow(stream, &index, 1);
            return index;
          },
          [&stream](std::uint8_t* out, std::int64_t n) { ReadBulk(stream, out, n); });
    } else {
      ReadBulk(stream, indexes, count);
    }
  } else {
    SetSize(size);
    decoded = depth == 8 || depth == 16 || depth == 24 || depth == 32;
    if (decoded) {
      const auto readOne = [&stream, depth] { return ReadTrueColorPixel(stream, depth); };
      const auto readLiterals = [&readOne](std::uint32_t* out, std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) out[i] = readOne();
      };
      if (runLength) {
        DecodeRunLength(stream, pixels, count, readOne, readLiterals);
      } else if (depth == 32) {
        // Raw 32-bit pixels already have the bitmap's byte order, B, G, R, A, and can be read as
        // one block.
        ReadBulk(stream, pixels, count * 4);
      } else {
        readLiterals(pixels, count);
      }
    }
  }
  SetChanged();
  if (decoded && (header[17] & kTopFirst) == 0) FlipVertical();
  // The corners are inclusive: a 64 by 32 image gets 0, 0, 63, 31.
  SetClipRect(YRect{0, 0, width - 1, height - 1});
}

void YBitmap::LoadTGAResource(YResource& resource) { LoadTGA(resource.OpenStream()); }
