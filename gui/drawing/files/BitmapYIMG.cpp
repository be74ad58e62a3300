// The framework's own image container: a 36-byte header, then deflated pixels, a JPEG image, or
// a JPEG of the colours with a deflated alpha plane.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/files/StreamReading.h"
#include "gui/drawing/files/YIMGBands.h"
#include "gui/drawing/images/BilinearStrips.h"
#include "gui/drawing/images/HalvedRows.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/streams/YSizeStream.h"
#include "storage/streams/YZLIBStream.h"

namespace {

// Decodes the container into a bitmap: whole, at half size, one band of rows at a time, or
// stretched while it is being inflated. Each of these paths starts with ReadHeader, and the type
// found there picks the route: 0 for deflated pixels, 1 for a JPEG image, 2 for JPEG colours with
// an alpha plane. The band and stretched paths accept type 0 alone, while the halved one loads
// other types whole first. Two further methods undo differences between the frames of a picture
// already loaded.
constexpr std::int32_t kYIMGHeaderSize = 36;
// Two sides of this length would make 2^36 pixels, so ReadHeader also passes the product through
// LimitedPixelCount.
constexpr std::int32_t kMaxSide = 262144;
constexpr std::int64_t kChunk = 4096;

// Bytes 4 to 27 of the header, as six little-endian values. ReadHeader checks the sides; the other
// fields are handed on as found, and LoadYIMG uses the last two for type 2 only.
struct YIMGHeader {
  std::int32_t width;
  std::int32_t height;
  std::int32_t keyRows;
  std::int32_t type;
  std::int32_t colorSize;
  std::int32_t alphaSize;
};

YIMGHeader ReadHeader(YStream& stream) {
  std::uint8_t bytes[kYIMGHeaderSize];
  ReadOrThrow(stream, bytes, kYIMGHeaderSize);
  const YIMGHeader header{ReadInt32LE(bytes + 4),  ReadInt32LE(bytes + 8),  ReadInt32LE(bytes + 12),
                          ReadInt32LE(bytes + 16), ReadInt32LE(bytes + 20), ReadInt32LE(bytes + 24)};
  const bool sidesValid = header.width >= 0 && header.width <= kMaxSide && header.height >= 0 &&
                          header.height <= kMaxSide;
  // An empty image is fine; any other must stay within the pixel limit of every reader.
  const bool countValid = header.width == 0 || header.height == 0 || LimitedPixelCount(header.width, header.height) > 0;
  if (std::memcmp(bytes, "YIMG", 4) != 0 || !sidesValid || !countValid) {
    throw YException(YString("YIMG file is corrupt."));
  }
  return header;
}

// Reads count bytes in chunks into every fourth byte from alpha on (the alpha bytes of pixels).
void ReadAlphaBytes(YStream& stream, std::uint8_t* alpha, std::int64_t count) {
  std::uint8_t buffer[kChunk];
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t piece = std::min(kChunk, count - done);
    ReadOrThrow(stream, buffer, piece);
    // Spreads the packed plane over the pixels: its byte 5 goes to alpha[20], the alpha of pixel
    // 5. The pointer must therefore come from AlphaBytes.
    for (std::int64_t i = 0; i < piece; ++i) alpha[(done + i) * 4] = buffer[i];
    done += piece;
  }
}

std::uint8_t* AlphaBytes(std::uint32_t* pixels) { return reinterpret_cast<std::uint8_t*>(pixels) + 3; }

// Reads count pixels in pieces; a failed piece and everything after it become opaque white, so a
// failure leaves the pixels as far as the read got.
void ReadPixels(YStream& stream, std::uint32_t* pixels, std::int64_t count) {
  // A piece is 64 KiB. If the second piece of 40000 pixels fails, pixels 0 to 16383 keep their
  // data and 16384 to 39999 turn white.
  constexpr std::int64_t kPiece = 16384;
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t piece = std::min(kPiece, count - done);
    try {
      ReadOrThrow(stream, pixels + done, piece * 4);
    } catch (...) {
      std::fill(pixels + done, pixels + count, 0xFFFFFFFFu);
      throw;
    }
    done += piece;
  }
}

// The loaders from memory pass false, LoadYIMG(stream) passes true.
void OpenInflating(YZLIBStream& inflating, YStream& stream, bool verifyChecksums) {
  inflating.Open(&stream, false, 100);
  if (!verifyChecksums) inflating.SkipCheckValue();
}

// The next count rows of a picture pictureWidth wide into out, halved (each from the next two rows)
// or not.
void ReadPictureRows(YStream& inflating, std::int32_t pictureWidth, bool halved, std::uint32_t* out,
                     std::int32_t count, std::vector<std::uint32_t>& pairs) {
  if (!halved) {
    ReadOrThrow(inflating, out, std::int64_t{pictureWidth} * 4 * count);
    return;
  }
  const std::int32_t width = pictureWidth / 2;
  // Each output row takes two source rows: a picture 100 wide with count 3 needs 600 pixels, or
  // 2400 bytes, hence the factor 8 in the read. The buffer belongs to the caller so that its
  // storage is reused from call to call.
  pairs.resize(std::size_t(pictureWidth) * 2 * std::size_t(count));
  ReadOrThrow(inflating, pairs.data(), std::int64_t{pictureWidth} * 8 * count);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::uint32_t* top = pairs.data() + std::size_t(pictureWidth) * 2 * std::size_t(k);
    HalveRowPair(top, top + pictureWidth, out + std::int64_t{k} * width, width);
  }
}

}  // namespace

// Consumes the header, so a later LoadYIMG needs the stream back at the start of the image.
void YBitmap::ReadYIMGSize(YStream& stream) {
  const YIMGHeader header = ReadHeader(stream);
  SetSizeWithoutPixels(YSize{header.width, header.height});
}

void YBitmap::SetSizeWithoutPixels(YSize size) {
  Clear();
  if (size.width > 0 && size.height > 0) SetGeometry(size.width, size.height);
}

void YBitmap::LoadYIMG(YStream& stream) { LoadYIMG(stream, true); }

void YBitmap::LoadYIMG(YStream& stream, bool verifyChecksums) {
  const YIMGHeader header = ReadHeader(stream);
  if (header.type < 0 || header.type > 2) {
    throw YException(YString("Unknown YIMG file type. Please update the software."));
  }
  if (header.type == 0) {
    // The old pixels need no clearing, because ReadPixels writes every one, with white if the data
    // fails.
    SetSizeToOverwrite(YSize{header.width, header.height});
    YZLIBStream inflating;
    OpenInflating(inflating, stream, verifyChecksums);
    ReadPixels(inflating, pixels, GetPixelCount());
    inflating.Close();
    SetChanged();
    return;
  }
  // The bitmap takes its size from the JPEG image itself; the container's width and height aren't
  // used on this route.
  if (header.type == 1) {
    LoadJPEG(stream);
    return;
  }
  YSizeStream colors;
  // The decoder fills its buffer 4096 bytes at a time. Without the bound of colorSize, its last
  // block could take the start of the alpha data.
  colors.Init(&stream, header.colorSize);
  LoadJPEG(colors);
  // The decoder reads ahead in blocks; what it left of the colour data is not the alpha data.
  SkipBytes(colors, colors.GetSize() - colors.GetPosition());
  YSizeStream alphaData;
  alphaData.Init(&stream, header.alphaSize);
  YZLIBStream inflating;
  OpenInflating(inflating, alphaData, verifyChecksums);
  // The alpha plane follows the decoded picture; the key rows the header's width.
  const std::int64_t count = GetPixelCount();
  std::uint8_t* alpha = AlphaBytes(pixels);
  ReadAlphaBytes(inflating, alpha, count);
  // Zero or negative keyRows mean plain alpha values. The product is formed in 64 bits, as neither
  // keyRows nor its product with the width has been limited.
  const std::int64_t keyed = header.keyRows > 0 ? std::int64_t{header.keyRows} * header.width : 0;
  if (keyed > 0 && keyed < count) {
    // Past the key rows, each alpha is stored as its difference from the matching key pixel plus
    // 128, modulo 256. A stored 130 over a key of 200 gives 458, kept as 202, which is the key
    // plus 2. The key pixels themselves lie below keyed and don't change during the loop.
    for (std::int64_t i = keyed; i < count; ++i) {
      alpha[i * 4] = static_cast<std::uint8_t>(alpha[i * 4] + alpha[(i % keyed) * 4] + 128);
    }
  }
  inflating.Close();
  SetChanged();
}

void YBitmap::DecodeFrameDelta(std::int32_t rowsPerFrame) {
  // The arithmetic below works on four bytes per pixel, so a paletted picture has to be converted
  // first.
  ConvertToTrueColor();
  if (pixels == nullptr || rowsPerFrame <= 0) return;
  const std::int64_t frame = std::int64_t{rowsPerFrame} * width;
  const std::int64_t count = GetPixelCount();
  // A single frame has no predecessor to build on, and is left as it is.
  if (frame >= count) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
  const std::int64_t offset = frame * 4;
  // Each frame is a difference from the frame before it, in all four channels, so the loop must
  // run upwards: bytes[i] is already decoded when the next frame uses it. With frames of one byte
  // holding 10, 130 and 127, the second becomes 268, kept as 12, and the third 267, kept as 11.
  // ReadKeyedAlpha differs in referring every later frame to the first.
  for (std::int64_t i = 0; i < (count - frame) * 4; ++i) {
    bytes[i + offset] = static_cast<std::uint8_t>(bytes[i] + bytes[i + offset] + 128);
  }
  SetChanged();
}

// Replaces the alpha of the present picture and leaves its colours. The stream must deliver the
// plane already inflated, one byte per pixel.
void YBitmap::ReadKeyedAlpha(YStream& stream, std::int32_t rowsPerFrame) {
  ConvertToTrueColor();
  if (pixels == nullptr) return;
  const std::int64_t count = GetPixelCount();
  std::uint8_t* alpha = AlphaBytes(pixels);
  ReadAlphaBytes(stream, alpha, count);
  SetChanged();
  // Without rows beyond the first frame the alphas are final. SetChanged comes before this return
  // because they have been replaced either way.
  if (rowsPerFrame <= 0 || height <= rowsPerFrame) return;
  const std::int64_t keyed = std::int64_t{rowsPerFrame} * width;
  for (std::int64_t i = keyed; i < count; ++i) {
    alpha[i * 4] = static_cast<std::uint8_t>(alpha[i * 4] + alpha[(i % keyed) * 4] + 128);
  }
}

void YBitmap::LoadYIMGFromMemory(const std::uint8_t* data, std::int32_t size) {
  YMemoryStream stream;
  // A negative size is no block at all; the reader then finds no header.
  stream.Attach(data, size > 0 ? std::int64_t{size} : 0);
  LoadYIMG(stream, false);
}

void YBitmap::LoadYIMGHalvedFromMemory(const std::uint8_t* data, std::int32_t size) {
  YMemoryStream stream;
  stream.Attach(data, size > 0 ? std::int64_t{size} : 0);
  const YIMGHeader header = ReadHeader(stream);
  // The direct route needs deflated pixels and even sides, so that every output pixel has a full 2
  // by 2 block. Anything else is read again from the start of data into a temporary bitmap and
  // halved there.
  if (header.type != 0 || header.width < 2 || header.height < 2 || header.width % 2 != 0 || header.height % 2 != 0) {
    YBitmap whole;
    whole.LoadYIMGFromMemory(data, size);
    Halve(whole);
    return;
  }
  SetSizeToOverwrite(YSize{header.width / 2, header.height / 2});
  YZLIBStream inflating;
  OpenInflating(inflating, stream, false);
  ReadHalvedRows(inflating, header.width);
  inflating.Close();
  SetChanged();
}

// Decodes one band without inflating those before it, since bands.offsets holds the byte position
// in data where each can be resumed. The bitmap becomes as high as that band, not as the picture.
void YBitmap::LoadYIMGBandFromMemory(const std::uint8_t* data, std::int32_t size, const YIMGBands& bands,
                                     std::int32_t band, bool halved) {
  YMemoryStream stream;
  stream.Attach(data, size > 0 ? std::int64_t{size} : 0);
  const YIMGHeader header = ReadHeader(stream);
  const std::int64_t top = std::int64_t{band} * bands.rows;
  // The range of band is tested before it indexes offsets. The offset must lie behind the header
  // and inside data, so that the pointer and length formed from it below stay within the block.
  const bool inside = band >= 0 && band < bands.count && bands.rows > 0 && top < header.height &&
                      bands.offsets[band] >= std::uint32_t{kYIMGHeaderSize} && bands.offsets[band] < std::uint32_t(size);
  // With both the band height and the picture height even, a shorter last band is even too: 100
  // rows in bands of 32 leave 4, which halve to 2.
  const bool halvable =
      !halved || (header.width >= 2 && header.width % 2 == 0 && bands.rows % 2 == 0 && header.height % 2 == 0);
  if (header.type != 0 || !inside || !halvable) throw YException(YString("YIMG file is corrupt."));
  const auto rows = static_cast<std::int32_t>(std::min<std::int64_t>(bands.rows, header.height - top));
  YMemoryStream rest;
  // Runs to the end of data rather than of the band; decoding stops because only the band's own
  // rows are requested.
  rest.Attach(data + bands.offsets[band], size - std::int64_t{bands.offsets[band]});
  YZLIBStream inflating;
  inflating.OpenAtRestartPoint(&rest);
  if (halved) {
    SetSizeToOverwrite(YSize{header.width / 2, rows / 2});
    ReadHalvedRows(inflating, header.width);
  } else {
    SetSizeToOverwrite(YSize{header.width, rows});
    ReadPixels(inflating, pixels, GetPixelCount());
  }
  inflating.Close();
  SetChanged();
}

void YBitmap::ReadHalvedRows(YStream& inflating, std::int32_t sourceWidth) {
  // Row pairs a few at a time: inflate runs its fast loop only with room for a long match.
  const std::int32_t pairsPerRead = std::clamp(16384 / sourceWidth, 1, height);
  std::vector<std::uint32_t> read(std::size_t(sourceWidth) * 2 * std::size_t(pairsPerRead));
  for (std::int32_t j = 0; j < height; j += pairsPerRead) {
    const std::int32_t pairs = std::min(pairsPerRead, height - j);
    std::uint32_t* out = pixels + std::int64_t{j} * width;
    try {
      ReadOrThrow(inflating, read.data(), std::int64_t{sourceWidth} * 8 * pairs);
    } catch (...) {
      std::fill(out, pixels + GetPixelCount(), 0xFFFFFFFFu);
      throw;
    }
    for (std::int32_t k = 0; k < pairs; ++k) {
      const std::uint32_t* top = read.data() + std::size_t(sourceWidth) * 2 * std::size_t(k);
      HalveRowPair(top, top + sourceWidth, out + std::int64_t{k} * width, width);
    }
  }
}

// Returns false with the bitmap untouched when this route can't serve the picture, and the caller
// has to load it another way. Once inflating has begun, a failure clears the bitmap and throws
// instead.
bool YBitmap::LoadYIMGStretchedFromMemory(const std::uint8_t* data, std::int32_t size, YSize stretchedSize,
                                          bool halved) {
  YMemoryStream stream;
  stream.Attach(data, size > 0 ? std::int64_t{size} : 0);
  const YIMGHeader header = ReadHeader(stream);
  const bool halvable = !halved || (header.width % 2 == 0 && header.height % 2 == 0);
  const std::int32_t sourceWidth = halved ? header.width / 2 : header.width;
  const std::int32_t sourceHeight = halved ? header.height / 2 : header.height;
  // Each drawn pixel blends a source cell of two rows and two columns, so a smaller source has no
  // cell to offer.
  if (header.type != 0 || !halvable || sourceWidth < 2 || sourceHeight < 2) return false;
  const YRect whole{0, 0, stretchedSize.width - 1, stretchedSize.height - 1};
  YRect clipped = whole;
  YStretchArea stretch;
  // The whole picture over the whole bitmap: every pixel is drawn.
  if (!ClipStretch(clipped, whole, sourceWidth, sourceHeight, 0.0f, 0.0f, static_cast<float>(sourceWidth - 1),
                   static_cast<float>(sourceHeight - 1), stretch) ||
      stretch.area != whole) {
    return false;
  }
  SetSizeToOverwrite(stretchedSize);
  YZLIBStream inflating;
  OpenInflating(inflating, stream, false);
  // A few destination rows at a time, the source rows they read held from the first to the last.
  constexpr std::int32_t kBandRows = 8;
  std::vector<std::uint32_t> held;
  std::vector<std::uint32_t> pairs;
  // Rows heldFirst up to, but not including, heldEnd are in held, with row r at (r - heldFirst) *
  // sourceWidth. As the stream only runs forwards, heldEnd is also the number of source rows
  // consumed so far.
  std::int32_t heldFirst = 0;
  std::int32_t heldEnd = 0;
  const YRect& area = stretch.area;
  try {
    for (std::int32_t top = area.top; top <= area.bottom; top += kBandRows) {
      const std::int32_t bottom = std::min(top + kBandRows - 1, area.bottom);
      // The column field carries a source row here. The band needs the rows from the upper one of
      // its first cell to the lower one of its last.
      const std::int32_t first = PixelSampling::StretchRowCell(stretch, top, sourceHeight).column;
      const std::int32_t last = PixelSampling::StretchRowCell(stretch, bottom, sourceHeight).column + 1;
      // Nothing held is needed again. Rows before first must still be inflated to get past them,
      // so each overwrites the one before: with heldEnd 5 and first 9, rows 5 to 8 are dropped.
      if (first >= heldEnd) {
        held.resize(std::max(held.size(), std::size_t(sourceWidth)));
        for (; heldEnd < first; ++heldEnd) ReadPictureRows(inflating, header.width, halved, held.data(), 1, pairs);
      } else if (first > heldFirst) {
        // Moves the rows still needed to the front. With rows 10 to 14 held and first 13, rows 13
        // and 14 go to places 0 and 1; copying downwards allows the ranges to overlap.
        std::copy(held.begin() + std::int64_t{first - heldFirst} * sourceWidth,
                  held.begin() + std::int64_t{heldEnd - heldFirst} * sourceWidth, held.begin());
      }
      heldFirst = std::max(heldFirst, first);
      held.resize(std::max(held.size(), std::size_t(last + 1 - heldFirst) * std::size_t(sourceWidth)));
      // Only missing rows are read. With rows 13 and 14 held and last 17, three rows go in from
      // place 2 on; when enlarging, the count can be 0 because the band's rows are all held.
      ReadPictureRows(inflating, header.width, halved, held.data() + std::int64_t{heldEnd - heldFirst} * sourceWidth,
                      last + 1 - heldEnd, pairs);
      heldEnd = last + 1;
      PixelSampling::WriteBilinearStripRows(
          [&](std::int32_t row) { return held.data() + std::int64_t{row - heldFirst} * sourceWidth; }, sourceWidth,
          sourceHeight, stretch, top, bottom, pixels, width);
    }
    inflating.Close();
  } catch (...) {
    Clear();
    throw;
  }
  SetChanged();
  return true;
}
