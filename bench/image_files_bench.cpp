// The image readers against the libraries used plainly in the same run: PNG decodes against
// libpng's simplified png_image_finish_read into the same layout (B, G, R, A pixels; indexes with
// a B, G, R, A colour map), the JPEG decode against a plain libjpeg scanline loop into a buffer,
// the YIMG knob strip against its JPEG decoded and its alpha inflated plainly, and registering 34
// skin images against reading their 36-byte headers from memory.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/images/YBitmap.h"
#include "ImageFileFixtures.h"

namespace {

// Soft gradients with a little grain, closer to skin images than noise.
std::uint32_t PixelAt(std::int32_t x, std::int32_t y) {
  // The multiplied coordinates serve as a cheap hash, of which bits 3 to 5 give a grain of 0 to 7.
  // At x = 1, y = 0, 7919 >> 3 is 989, and 989 & 7 is 5.
  const std::uint32_t grain = (static_cast<std::uint32_t>(x * 7919 + y * 104729) >> 3) & 7;
  // The low byte is a multiple of 16 up to 240 plus the grain, so it ends at 247 at the latest and
  // cannot carry into the byte above. At (100, 40) the four parts are 17, 25, 10 and 64, which
  // gives 0x11190A40. At 1024 x 1024 the ramps just reach 255 in the last corner without wrapping;
  // larger sizes wrap through the masks.
  return std::uint32_t((x + y) / 8 & 0xFF) << 24 | std::uint32_t(x / 4 & 0xFF) << 16 | std::uint32_t(y / 4 & 0xFF) << 8 |
         (((x ^ y) & 0xFF) / 16 * 16 + grain);
}

Bytes SavedPNG(bool paletted) {
  constexpr std::int32_t side = 1024;
  YBitmap bitmap;
  if (paletted) {
    std::uint32_t palette[256];
    // The multiplication lets one channel carry into the next from i = 86 on, where 86 * 3 is 258.
    // At i = 255 the product is 0x010100FD, whose carry into the top byte disappears in the alpha
    // that the OR sets, so each entry stays opaque.
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i * 0x010203u;
    bitmap.SetSizePalettedWithSystemBitmap(YSize{side, side}, palette);
    for (std::int32_t i = 0; i < side * side; ++i) {
      // The cast keeps just the low byte of the pixel, the stepped pattern plus grain. Its bit 3
      // is therefore clear in each index, and at most 128 of the 256 palette entries occur.
      YBitmapWriter(bitmap).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(PixelAt(i % side, i / side));
    }
  } else {
    bitmap.SetSize(YSize{side, side});
    for (std::int32_t y = 0; y < side; ++y) {
      for (std::int32_t x = 0; x < side; ++x) bitmap.SetPixel(x, y, PixelAt(x, y));
    }
  }
  YMemoryStream stream;
  bitmap.SavePNG(stream);
  // The bytes are copied out because the stream and its buffer end with this function.
  return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

void DecodePNG(benchmark::State& state, bool paletted) {
  const Bytes file = SavedPNG(paletted);
  YBitmap bitmap;
  // Sized for four bytes a pixel; the palette case writes one index byte a pixel and so fills the
  // first quarter.
  std::vector<std::uint8_t> reference(std::size_t{1024} * 1024 * 4);
  std::vector<std::uint8_t> colormap(256 * 4);
  state.SetLabel(paletted ? "LoadPNG palette vs png_image_finish_read with a colour map"
                          : "LoadPNG RGBA vs png_image_finish_read to BGRA");
  CompareWithReference(
      state,
      [&](int) {
        ByteStream stream(file);
        bitmap.LoadPNG(stream);
        benchmark::DoNotOptimize(bitmap.GetWidth());
      },
      [&](int) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        // The simplified API wants a zeroed structure with its version set before the read begins.
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // The format is set after the begin call, which fills the structure with the file's own
        // format, and before the finish call, which converts to whatever stands here. The stride
        // of 0 passed below means tightly packed rows.
        image.format = paletted ? PNG_FORMAT_BGRA_COLORMAP : PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, reference.data(), 0, paletted ? colormap.data() : nullptr);
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 4);
}

void DecodePNGRGBA1024(benchmark::State& state) { DecodePNG(state, false); }
void DecodePNGPalette1024(benchmark::State& state) { DecodePNG(state, true); }
BENCHMARK(DecodePNGRGBA1024)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePNGPalette1024)->Unit(benchmark::kMillisecond);

Bytes RGBSamples(std::int32_t width, std::int32_t height) {
  Bytes samples;
  samples.reserve(std::size_t(width) * std::size_t(height) * 3);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = PixelAt(x, y);
      // Red, green and blue are taken from the top down and the alpha byte is dropped, as a JPEG
      // has no place for it.
      samples.insert(samples.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  }
  return samples;
}

void DecodeJPEG2048(benchmark::State& state) {
  const Bytes file = EncodeJPEG(2048, 2048, RGBSamples(2048, 2048), false, 90);
  YBitmap bitmap;
  Bytes reference;
  std::int32_t width;
  std::int32_t height;
  state.SetLabel("LoadJPEG vs a plain libjpeg scanline loop");
  CompareWithReference(
      state,
      [&](int) {
        ByteStream stream(file);
        bitmap.LoadJPEG(stream);
        benchmark::DoNotOptimize(bitmap.GetPixels());
      },
      [&](int) {
        DecodeJPEGReference(file, reference, width, height);
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 2);
}
BENCHMARK(DecodeJPEG2048)->Unit(benchmark::kMillisecond);

void DecodeYIMGKnobStrip(benchmark::State& state) {
  constexpr std::int32_t width = 52;
  // 2652 rows of 52 make 51 square frames stacked downwards.
  constexpr std::int32_t height = 2652;
  std::vector<std::uint32_t> pixels(std::size_t{width} * height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // A frame is as tall as it is wide, so the width also gives the row within the frame: y = 60
      // is row 8 of the second frame.
      const std::int32_t fy = y % width;
      const bool inside = (x - 26) * (x - 26) + (fy - 26) * (fy - 26) < 600;
      // The alpha of the pattern is masked off and replaced by a hard disc of 0 or 255. In row 8,
      // x = 26 is inside, with 324 < 600, and x = 0 is outside, with 1000. Pixels outside keep
      // their colour, so the JPEG part carries the pattern over the whole strip.
      pixels[std::size_t(y) * width + x] = (inside ? 0xFF000000u : 0u) | (PixelAt(x, y) & 0xFFFFFF);
    }
  }
  const Bytes file = WriteYIMGType2(width, height, pixels.data(), width);
  std::int32_t colorSize;
  // The length of the JPEG part is at byte 20 of the header. It splits the file for the reference:
  // the JPEG starts at byte 36 and the deflated alpha follows it to the end.
  std::memcpy(&colorSize, &file[20], 4);
  const Bytes jpeg(file.begin() + 36, file.begin() + 36 + colorSize);
  Bytes reference;
  std::vector<std::uint8_t> alpha(std::size_t{width} * height);
  std::int32_t decodedWidth;
  std::int32_t decodedHeight;
  YBitmap bitmap;
  state.SetLabel("LoadYIMG type 2 vs plain JPEG decode and inflate");
  CompareWithReference(
      state,
      [&](int) {
        ByteStream stream(file);
        bitmap.LoadYIMG(stream);
        benchmark::DoNotOptimize(bitmap.GetPixels());
      },
      [&](int) {
        DecodeJPEGReference(jpeg, reference, decodedWidth, decodedHeight);
        // uncompress reads the capacity from this variable and overwrites it with the size
        // produced, so it is set again for each pass.
        uLongf size = static_cast<uLongf>(alpha.size());
        uncompress(alpha.data(), &size, file.data() + 36 + colorSize, static_cast<uLong>(file.size() - 36 - colorSize));
        benchmark::DoNotOptimize(alpha.data());
      },
      1.0, 16);
}
BENCHMARK(DecodeYIMGKnobStrip)->Unit(benchmark::kMicrosecond);

void RegisterSkinImages34(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(64 * 64, 0xFF808080u);
  const Bytes file = WriteYIMGType0(64, 64, pixels.data());
  YString names[34];
  for (int i = 0; i < 34; ++i) names[i] = YString::FromLatin1(("skin" + std::to_string(i)).c_str());
  state.SetLabel("RegisterData of 34 images vs reading 34 headers from memory streams");
  CompareWithReference(
      state,
      [&](int) {
        // A new repository for each pass means that the 34 names are new to it each time; its
        // construction and destruction are part of the measured work.
        YImageRepository repository;
        for (const YString& name : names) {
          repository.RegisterData(name, file.data(), static_cast<std::int32_t>(file.size()));
        }
        benchmark::DoNotOptimize(repository.GetCount());
      },
      [&](int) {
        std::uint8_t header[36];
        std::int32_t sum = 0;
        for (int i = 0; i < 34; ++i) {
          YMemoryStream stream;
          stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
          stream.Read(header, 36);
          // One of the header bytes 4 to 7 goes into the sum, so that the reads have a result that
          // is used.
          sum += header[4 + (i & 3)];
        }
        benchmark::DoNotOptimize(sum);
      },
      1.0, 64);
}
BENCHMARK(RegisterSkinImages34)->Unit(benchmark::kMicrosecond);

}  // namespace
