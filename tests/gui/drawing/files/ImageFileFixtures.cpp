/*
 * Builds PNG, JPEG and YIMG files in memory, each returned as a byte vector, and decodes a JPEG
 * for comparison. The YIMG writers compress first, because YIMGHeader has to state the packed
 * sizes, and then append the packed blocks behind the header. Type 2 joins EncodeJPEG for the
 * colours with Deflate for the alphas; type 0 needs Deflate alone. Both JPEG encoders go through
 * CompressJPEG and differ in components, colour space and row step.
 */
#include "ImageFileFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>

namespace {

void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Least significant byte first: 300 gives 2C 01 00 00.
void PutInt32(Bytes& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

}  // namespace

Bytes EncodePNG(const PNGPicture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the fixture");
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               picture.bitDepth, picture.colorType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  // Stops before an incomplete last triple: 7 bytes give 2 entries.
  for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
    entries.push_back(png_color{picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
  }
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  if (!picture.transparency.empty()) {
    // A palette picture takes one alpha per entry; the other types take a single key colour that
    // counts as transparent, so {10, 20, 30} is an RGB key and {10} a grey one.
    if (picture.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, picture.transparency.data(), static_cast<int>(picture.transparency.size()), nullptr);
    } else {
      png_color_16 key{};
      key.gray = key.red = picture.transparency[0];
      key.green = picture.transparency.size() > 1 ? picture.transparency[1] : 0;
      key.blue = picture.transparency.size() > 2 ? picture.transparency[2] : 0;
      png_set_tRNS(png, info, nullptr, 1, &key);
    }
  }
  png_write_info(png, info);
  // 7 passes for Adam7, otherwise 1. Each pass is handed all the full rows, and libpng picks out
  // the pixels that belong to it.
  const int passes = png_set_interlace_handling(png);
  // The stride comes from the data, not from the bit depth, so rows must hold height rows of equal
  // length and height must not be 0: 2304 bytes over 24 rows are 96 each.
  const std::size_t rowBytes = picture.rows.size() / static_cast<std::size_t>(picture.height);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::int32_t y = 0; y < picture.height; ++y) {
      png_write_row(png, picture.rows.data() + rowBytes * static_cast<std::size_t>(y));
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// Rows of width x components samples, compressed by libjpeg.
Bytes CompressJPEG(std::int32_t width, std::int32_t height, const std::uint8_t* samples, int components,
                   J_COLOR_SPACE space, int quality, std::size_t rowStep) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates and grows the memory itself; pointer and size are final
  // only after jpeg_finish_compress, and the caller has to free the memory.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on in_color_space, so that is set before, and they reset the quality, so
  // that is set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples + rowStep * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace

Bytes EncodeJPEG(std::int32_t width, std::int32_t height, const Bytes& samples, bool grey, int quality) {
  const int components = grey ? 1 : 3;
  return CompressJPEG(width, height, samples.data(), components, grey ? JCS_GRAYSCALE : JCS_RGB, quality,
                      static_cast<std::size_t>(width) * components);
}

void DecodeJPEGReference(const Bytes& file, Bytes& out, std::int32_t& width, std::int32_t& height) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // Has to follow jpeg_read_header, which picks a default output space from the file; a grey JPEG
  // thus also comes out as three samples per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<std::int32_t>(info.output_width);
  height = static_cast<std::int32_t>(info.output_height);
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + static_cast<std::size_t>(width) * 3 * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not deflate the fixture");
  }
  out.resize(size);
  return out;
}

// 36 bytes: the tag, six 32-bit values and eight bytes of 0xFF. The sizes are written as given, so
// a test can promise data that does not follow.
Bytes YIMGHeader(std::int32_t width, std::int32_t height, std::int32_t keyRows, std::int32_t type,
                 std::int32_t colorSize, std::int32_t alphaSize) {
  Bytes out{'Y', 'I', 'M', 'G'};
  for (const std::int32_t value : {width, height, keyRows, type, colorSize, alphaSize}) PutInt32(out, value);
  out.insert(out.end(), 8, 0xFF);
  return out;
}

Bytes WriteYIMGType0(std::int32_t width, std::int32_t height, const std::uint32_t* pixels) {
  // Takes the pixels in memory order: on a little-endian machine 0xFF102030 is stored as 30 20 10
  // FF.
  Bytes raw(reinterpret_cast<const std::uint8_t*>(pixels),
            reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(width) * std::size_t(height) * 4);
  const Bytes packed = Deflate(raw);
  Bytes out = YIMGHeader(width, height, 0, 0, static_cast<std::int32_t>(packed.size()), 0);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes WriteYIMGType2(std::int32_t width, std::int32_t height, const std::uint32_t* pixels, std::int32_t keyRows) {
  const std::size_t count = std::size_t(width) * std::size_t(height);
  Bytes colors;
  Bytes alphas(count);
  for (std::size_t i = 0; i < count; ++i) {
    colors.push_back(static_cast<std::uint8_t>(pixels[i] >> 16));
    colors.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
    colors.push_back(static_cast<std::uint8_t>(pixels[i]));
    alphas[i] = static_cast<std::uint8_t>(pixels[i] >> 24);
  }
  // Pixels in the first block, 0 when keyRows is 0 or less. With 0, or with a block that covers
  // the whole picture, the alphas stay plain.
  const std::size_t key = std::size_t(keyRows > 0 ? keyRows : 0) * std::size_t(width);
  if (key > 0 && key < count) {
    for (std::size_t i = key; i < count; ++i) {
      // The difference to the same place in the first block, centred on 128 and taken modulo 256:
      // alpha 0x50 over 0x40 is stored as 144, and 200 over 10 as 62 (318 - 256).
      alphas[i] = static_cast<std::uint8_t>((pixels[i] >> 24) - (pixels[i % key] >> 24) + 128);
    }
  }
  const Bytes jpeg = EncodeJPEG(width, height, colors, false);
  const Bytes packed = Deflate(alphas);
  Bytes out = YIMGHeader(width, height, keyRows, 2, static_cast<std::int32_t>(jpeg.size()),
                         static_cast<std::int32_t>(packed.size()));
  out.insert(out.end(), jpeg.begin(), jpeg.end());
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes EncodeCMYKJPEG(std::int32_t width, std::int32_t height) {
  const Bytes row(std::size_t(width) * 4, 0x40);
  // Every row the same: a step of 0 reads the one row again.
  return CompressJPEG(width, height, row.data(), 4, JCS_CMYK, 90, 0);
}
