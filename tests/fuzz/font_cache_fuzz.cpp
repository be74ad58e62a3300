// The font cache lies in the user's folder and may be anything: the scan must drop what it cannot
// use and still list every font file it finds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzCheck.h"
#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/drawing/fonts/YFont.h"
#include "storage/files/FileNames.h"

namespace {

struct Places {
  Places() {
    root = std::filesystem::temp_directory_path() / ("kelvory-font-cache-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "Fonts" / "Sans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    SystemFontPlaces places;
    places.OwnFolder = DecodeSystemName((root / "Fonts").string().c_str());
    places.CacheFile = DecodeSystemName((root / "SystemFonts11all.cache").string().c_str());
    SystemFontPlaces::Set(places);
    cache = (root / "SystemFonts11all.cache").string();
  }
  std::filesystem::path root;
  std::string cache;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Places places;
  std::ofstream(places.cache, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
  YFont::StartFontEngine();
  YFont::EnsureSystemFonts();
  // The one real font is listed, whatever the cache said about it.
  bool listed = false;
  for (std::int32_t i = 0; i < YFont::GetSystemFontCount(); ++i) {
    listed = listed || YFont::GetSystemFont(i).FaceName == YString("DejaVu Sans Book");
  }
  FuzzCheck(listed);
  YFont::StopFontEngine();
  return 0;
}
