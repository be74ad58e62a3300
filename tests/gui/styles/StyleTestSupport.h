#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/drawing/fonts/YFont.h"
#include "support/FakeStyledControl.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/resources/YResourceStore.h"
#include "storage/tree/YXMLItem.h"
#include "support/ResourceLibraries.h"
#include "support/TemporaryFolder.h"

inline std::unique_ptr<YXMLItem> TreeFromXML(const std::string& xml) {
  auto tree = std::make_unique<YXMLItem>();
  YMemoryStream stream;
  stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
  tree->ReadXML(stream);
  return tree;
}

// A style library: the definition from XML text (its root element is the definition's root), with
// the resources after it.
inline std::string StyleLibrary(const std::string& xml, const std::vector<SmallResource>& resources = {}) {
  std::unique_ptr<YXMLItem> root = TreeFromXML(xml);
  YXMLItem* list = root->AddSubItem("resources");
  std::string data;
  for (const SmallResource& resource : resources) {
    const std::string stored = resource.compressed ? ZlibBytes(resource.bytes) : resource.bytes;
    YXMLItem* item = list->AddSubItem("resource");
    YVariant value;
    value.SetString(YString::FromLatin1(resource.id.c_str()));
    item->SetAttribute("id", value);
    value.SetInt32(static_cast<std::int32_t>(data.size()));
    item->SetAttribute("offset", value);
    value.SetInt32(static_cast<std::int32_t>(stored.size()));
    item->SetAttribute("size", value);
    if (resource.compressed) {
      value.SetInt32(1);
      item->SetAttribute("compressed", value);
    }
    data += stored;
  }
  const std::string definition = SavedTree(*root);
  return SmallLibraryFile(0, static_cast<std::int64_t>(definition.size()), static_cast<std::int64_t>(data.size()),
                          definition, data);
}

// The seven required fonts by the default family, nothing else.
inline const char* const kPlainFonts =
    "<fonts><normal/><bold/><italic/><small/><large1/><large2/><large3/></fonts>";

// The check icons every textured definition names (the masks themselves may be absent).
inline const char* const kCheckIconNames = "<controlcheckbox iconon=\"on\" iconoff=\"off\" icongrayed=\"grayed\"/>";

inline std::string DefinitionXML(const std::string& rootAttributes, const std::string& children = kPlainFonts) {
  return "<style " + rootAttributes + ">" + children + kCheckIconNames + "</style>";
}

inline std::string ResizeAttribute(double resize) { return "Resize=\"" + std::to_string(resize) + "\""; }

inline void LoadLibrary(YStyle& style, const std::string& bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  style.LoadResources(stream);
}

// A textured style that has read the definition.
inline std::unique_ptr<YTexturedStyle> ReadStyle(const std::string& libraryBytes) {
  auto style = std::make_unique<YTexturedStyle>();
  LoadLibrary(*style, libraryBytes);
  style->ReadDefinition(nullptr);
  return style;
}

// An uncompressed 32-bit TGA, rows top down.
inline std::string TGABytes(std::int32_t width, std::int32_t height, std::uint32_t color) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width & 255);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(height & 255);
  bytes[15] = static_cast<char>(height >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;
  for (std::int32_t i = 0; i < width * height; ++i)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(color >> shift));
  return bytes;
}

// The stream an alpha mask reads: "MASK", width, height, two reserved words, the coverage.
inline std::string MaskBytes(std::int32_t width, std::int32_t height, std::uint8_t coverage) {
  return "MASK" + Int32Bytes(width) + Int32Bytes(height) + Int32Bytes(0) + Int32Bytes(0) +
         std::string(static_cast<std::size_t>(width * height), static_cast<char>(coverage));
}

// The bytes of a style file (the built-in one the tools draw), empty when it cannot be read.
inline std::string ReadStyleFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the library into the framework's resource store as "ystyle", the module's built-in style.
inline void StoreBuiltInStyle(const std::string& library) {
  const std::string store = SmallLibraryOf({{"ystyle", library, false}});
  YMemoryStream stream;
  stream.Attach(store.data(), static_cast<std::int64_t>(store.size()));
  GetResourceStore().Load(stream);
}

// Starts the font engine with DejaVu Sans and its bold face, copied into the folder, as its only
// fonts.
inline void StartStyleFonts(TemporaryFolder& folder) {
  folder.MakeFolder("Fonts");
  folder.MakeFolder("System");
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + file,
                               folder.Native(std::string("Fonts/") + file));
  SystemFontPlaces places;
  places.OwnFolder = folder.Path("Fonts");
  places.SystemFolders = {folder.Path("System")};
  places.CacheFile = folder.Path("fonts.cache");
  SystemFontPlaces::Set(places);
  YFont::StartFontEngine();
}

inline void StopStyleFonts() {
  YFont::StopFontEngine();
  SystemFontPlaces::Set(SystemFontPlaces());
}

// The style file in the resource store as the module's built-in style, with DejaVu Sans, as the
// released library starts it in a host; the store and the fonts are put back afterwards.
struct BuiltInStyleInUse {
  explicit BuiltInStyleInUse(const char* styleFile) {
    StartStyleFonts(fonts);
    StoreBuiltInStyle(ReadStyleFile(styleFile));
  }
  ~BuiltInStyleInUse() {
    if (storeWasEmpty) GetResourceStore().Clear();
    StopStyleFonts();
  }
  TemporaryFolder fonts;
  bool storeWasEmpty = GetResourceStore().IsEmpty();
};

// A running font engine whose only fonts are DejaVu Sans and its bold face, copied into a
// temporary folder.
class StyleFonts : public testing::Test {
 protected:
  void SetUp() override { StartStyleFonts(folder); }
  void TearDown() override { StopStyleFonts(); }

  TemporaryFolder folder;
};
