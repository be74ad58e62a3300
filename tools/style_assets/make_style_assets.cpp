// kelvory_style_assets <definition.xml> <output.ystyle> [<copy.ystyle> [<preview.png>]]
//
// Writes the built-in style, the "Neon" style: a resource library whose tree is the definition and
// whose resources are the standard icons at 13 and 26 pixels ("icon13/<name>", "icon26/<name>",
// zlib "MASK" streams), the sixteen standard cursors ("cursor<index>", zlib 64 x 64 TGA), the
// check icons of list items ("iconcheckon", "iconcheckoff", "iconcheckgrayed") and the skin
// images the definition names (plain TGA: the style's load reads each, from the program's data
// where it lies, without an inflate). The same library goes to the copy, the style file that
// lies beside the plug-in. With a fourth argument it also draws the icons and cursors onto one
// sheet, to be looked at.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IconCanvas.h"
#include "NeonImages.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/Vocabularies.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/files/FileNames.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kCursorSize = 64;
constexpr std::uint32_t kCursorBody = 0xFFF4F6F8;
constexpr std::uint32_t kCursorOutline = 0xFF15171A;

struct Resource {
  std::string id;
  std::string bytes;
  // A zlib stream; the looks' images are stored plain, as the style's load reads every one of them.
  bool compressed = true;
};

void AppendInt32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::string Compressed(const std::string& data) {
  YMemoryStream out;
  YZLIBStream zlib;
  zlib.Open(&out, true, 100);
  zlib.Write(data.data(), static_cast<std::int64_t>(data.size()));
  zlib.Finish();
  zlib.Close();
  return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(out.GetSize()));
}

std::string MaskStream(const std::vector<std::uint8_t>& coverage, std::int32_t size) {
  std::string bytes = "MASK";
  AppendInt32(bytes, static_cast<std::uint32_t>(size));
  AppendInt32(bytes, static_cast<std::uint32_t>(size));
  AppendInt32(bytes, 0);
  AppendInt32(bytes, 0);
  bytes.append(coverage.begin(), coverage.end());
  return bytes;
}

// An uncompressed 32-bit TGA with its rows top down.
std::string TGAStream(const std::vector<std::uint32_t>& pixels, std::int32_t width, std::int32_t height) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width & 255);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(height & 255);
  bytes[15] = static_cast<char>(height >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;
  for (std::uint32_t pixel : pixels) AppendInt32(bytes, pixel);
  return bytes;
}

std::vector<std::uint8_t> IconCoverage(std::int32_t index, std::int32_t size) {
  IconCanvas canvas(size, 24.0);
  DrawStyleIcon(canvas, index);
  return canvas.Coverage();
}

// Straight-alpha pixels: the body over its outline, the outline being the body widened.
// The check marks of list and tree items, drawn on the icons' 24-unit grid.
std::vector<std::uint8_t> CheckIconCoverage(std::int32_t state, std::int32_t size) {
  IconCanvas canvas(size, 24.0);
  canvas.stroke = 2.0;
  canvas.Frame(3, 3, 21, 21);
  if (state == 0) canvas.PolyLine({{7, 12.5}, {10.5, 16}, {17, 8.5}}, 3.0);
  if (state == 2) canvas.Box(7, 10.5, 17, 13.5);
  return canvas.Coverage();
}

std::vector<std::uint32_t> CursorPixels(std::int32_t index) {
  IconCanvas canvas(kCursorSize, kCursorSize);
  DrawStyleCursor(canvas, index);
  const std::vector<std::uint8_t> body = canvas.Coverage();
  std::vector<std::uint32_t> pixels(body.size(), 0);
  constexpr std::int32_t kRadius = 3;
  for (std::int32_t y = 0; y < kCursorSize; ++y)
    for (std::int32_t x = 0; x < kCursorSize; ++x) {
      std::uint8_t outline = 0;
      for (std::int32_t dy = -kRadius; dy <= kRadius; ++dy)
        for (std::int32_t dx = -kRadius; dx <= kRadius; ++dx) {
          const std::int32_t sx = x + dx;
          const std::int32_t sy = y + dy;
          if (dx * dx + dy * dy > kRadius * kRadius + 1 || sx < 0 || sy < 0 || sx >= kCursorSize || sy >= kCursorSize)
            continue;
          outline = std::max(outline, body[static_cast<std::size_t>(sy * kCursorSize + sx)]);
        }
      const std::uint32_t b = body[static_cast<std::size_t>(y * kCursorSize + x)];
      const std::uint32_t alpha = std::max<std::uint32_t>(outline, b);
      if (alpha == 0) continue;
      // The body's share of the colour among what covers the pixel.
      std::uint32_t color = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t light = kCursorBody >> shift & 255;
        const std::uint32_t dark = kCursorOutline >> shift & 255;
        color |= ((light * b + dark * (255 - b)) / 255) << shift;
      }
      pixels[static_cast<std::size_t>(y * kCursorSize + x)] = color | alpha << 24;
    }
  return pixels;
}

std::string LibraryBytes(YXMLItem& root, const std::vector<Resource>& resources) {
  YXMLItem* list = root.GetOrAddSubItem("resources");
  list->RemoveAllSubItems();
  std::string data;
  for (const Resource& resource : resources) {
    YXMLItem* item = list->AddSubItem("resource");
    YVariant value;
    value.SetString(YString::FromLatin1(resource.id.c_str()));
    item->SetAttribute("id", value);
    value.SetInt32(static_cast<std::int32_t>(data.size()));
    item->SetAttribute("offset", value);
    value.SetInt32(static_cast<std::int32_t>(resource.bytes.size()));
    item->SetAttribute("size", value);
    if (resource.compressed) {
      value.SetInt32(1);
      item->SetAttribute("compressed", value);
    }
    data += resource.bytes;
  }
  YMemoryStream library;
  WriteResourceLibrary(library, root, data.data(), static_cast<std::int64_t>(data.size()));
  return std::string(reinterpret_cast<const char*>(library.GetData()), static_cast<std::size_t>(library.GetSize()));
}

void Paint(YBitmap& sheet, std::int32_t left, std::int32_t top, const std::vector<std::uint8_t>& coverage,
           std::int32_t size) {
  for (std::int32_t y = 0; y < size; ++y)
    for (std::int32_t x = 0; x < size; ++x) {
      const std::uint32_t a = coverage[static_cast<std::size_t>(y * size + x)];
      const std::uint32_t g = 0x26 + (0xE8 - 0x26) * a / 255;
      sheet.SetPixel(left + x, top + y, 0xFF000000 | g << 16 | g << 8 | g);
    }
}

// Icons in rows of 16 at 26 and 13 pixels, then the cursors over the dark background.
void WritePreview(const std::string& path) {
  constexpr std::int32_t kColumns = 16;
  constexpr std::int32_t kCell = 44;
  const std::int32_t rows = (style::kIconCount + kColumns - 1) / kColumns;
  YBitmap sheet(YSize{kColumns * kCell, rows * kCell + 2 * kCursorSize + 16});
  sheet.Fill(0xFF26282C);
  for (std::int32_t i = 0; i < style::kIconCount; ++i) {
    const std::int32_t left = (i % kColumns) * kCell + 2;
    const std::int32_t top = (i / kColumns) * kCell + 2;
    Paint(sheet, left, top, IconCoverage(i, 26), 26);
    Paint(sheet, left + 28, top + 28, IconCoverage(i, 13), 13);
  }
  for (std::int32_t i = 0; i < style::kCursorCount; ++i) {
    const std::vector<std::uint32_t> pixels = CursorPixels(i);
    const std::int32_t left = (i % 8) * (kCursorSize + 8);
    const std::int32_t top = rows * kCell + 8 + (i / 8) * kCursorSize;
    for (std::int32_t y = 0; y < kCursorSize; ++y)
      for (std::int32_t x = 0; x < kCursorSize; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y * kCursorSize + x)];
        const std::uint32_t a = p >> 24;
        std::uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
          out |= (((p >> shift & 255) * a + (0x26 * (255 - a))) / 255) << shift;
        sheet.SetPixel(left + x, top + y, out);
      }
  }
  sheet.SavePNGFile(DecodeSystemName(path.c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: kelvory_style_assets <definition.xml> <output.ystyle> [<copy.ystyle> [<preview.png>]]\n");
    return 2;
  }
  try {
    YXMLItem root;
    root.LoadFromFile(DecodeSystemName(argv[1]));
    std::vector<Resource> resources;
    for (std::int32_t size : {13, 26})
      for (std::int32_t i = 0; i < style::kIconCount; ++i)
        resources.push_back({"icon" + std::to_string(size) + "/" + Vocabularies::Icon.GetKeyword(i),
                             Compressed(MaskStream(IconCoverage(i, size), size))});
    for (std::int32_t i = 0; i < style::kCursorCount; ++i)
      resources.push_back({"cursor" + std::to_string(i), Compressed(TGAStream(CursorPixels(i), kCursorSize, kCursorSize))});
    const char* const checkIcons[3] = {"iconcheckon", "iconcheckoff", "iconcheckgrayed"};
    for (std::int32_t state = 0; state < 3; ++state)
      resources.push_back({checkIcons[state], Compressed(MaskStream(CheckIconCoverage(state, 13), 13))});
    for (const NeonImage& image : DrawNeonImages())
      resources.push_back({image.id, TGAStream(image.pixels, image.width, image.height), false});
    const std::string bytes = LibraryBytes(root, resources);
    for (int output = 2; output < std::min(argc, 4); ++output) {
      std::ofstream out(argv[output], std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw YException(YString("Could not write the style."));
    }
    if (argc > 4) WritePreview(argv[4]);
  } catch (const YException& failure) {
    std::fprintf(stderr, "kelvory_style_assets: %s\n",
                 reinterpret_cast<const char*>(failure.GetMessage().ToCharBuffer(true).GetData()));
    return 1;
  }
  return 0;
}
