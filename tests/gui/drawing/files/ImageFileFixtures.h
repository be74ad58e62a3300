#pragma once

// Image files made inside the tests, with libpng, libjpeg and zlib directly: no sample file is
// kept, and what our readers see was written by code independent of them.
#include <cstdint>
#include <vector>

#include "foundation/streams/YMemoryStream.h"

using Bytes = std::vector<std::uint8_t>;

struct PNGPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int colorType = 6;
  int bitDepth = 8;
  bool interlaced = false;
  // Packed rows as the PNG format stores them (16-bit samples big-endian).
  Bytes rows;
  // Palette entries as R, G, B triples, and the tRNS values (palette alphas, or a grey or RGB key).
  Bytes palette;
  Bytes transparency;
};

Bytes EncodePNG(const PNGPicture& picture);
// Three bytes R, G, B per pixel, or one grey byte per pixel when grey.
Bytes EncodeJPEG(std::int32_t width, std::int32_t height, const Bytes& samples, bool grey, int quality = 95);
// Decodes with libjpeg, one scanline at a time, into R, G, B samples: the reference for our
// reader. The buffer is reused when it has the size already.
void DecodeJPEGReference(const Bytes& file, Bytes& out, std::int32_t& width, std::int32_t& height);
Bytes Deflate(const Bytes& data);

// A memory stream reading the bytes in place.
struct ByteStream : YMemoryStream {
  explicit ByteStream(const Bytes& bytes) { Attach(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
  ByteStream(const Bytes& bytes, std::size_t length) { Attach(bytes.data(), static_cast<std::int64_t>(length)); }
};

// A YIMG file of type 0 (the pixels deflated) or type 2 (a JPEG of the colours and the deflated
// alpha plane, every block of rowsPerFrame rows below the first stored as differences to it).
Bytes WriteYIMGType0(std::int32_t width, std::int32_t height, const std::uint32_t* pixels);
Bytes WriteYIMGType2(std::int32_t width, std::int32_t height, const std::uint32_t* pixels, std::int32_t keyRows);
Bytes YIMGHeader(std::int32_t width, std::int32_t height, std::int32_t keyRows, std::int32_t type,
                 std::int32_t colorSize, std::int32_t alphaSize);
// A CMYK JPEG, which our reader refuses.
Bytes EncodeCMYKJPEG(std::int32_t width, std::int32_t height);
