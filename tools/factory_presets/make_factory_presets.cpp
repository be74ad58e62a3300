// tools/kelvory_factory_presets <folder>: writes the product's factory presets below <folder>, as
// the shared copy lies below the shared documents folder (Tessvane/Kelvory/...).
#include <cstdio>
#include <cstdlib>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/YException.h"
#include "product/CustomPlugin.h"
#include "product/FactoryPresets.h"
#include "storage/files/YFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // The presets are written as a user saves them, with the folder standing in for the documents;
  // nothing installed is copied in first.
  setenv("XDG_DOCUMENTS_DIR", argv[1], 1);
  setenv("XDG_DATA_DIRS", "/nonexistent", 1);
  YFile::ForgetSystemPaths();
  try {
    const YPluginCreationInfo info{nullptr, YString("Kelvory"), YString("Kelvory")};
    CustomPlugin plugin(info);
    plugin.AfterCreate();
    const std::int32_t written = WriteFactoryPresets(plugin);
    std::printf("%d factory presets written below %s\n", written, argv[1]);
  } catch (const YException& failure) {
    std::fprintf(stderr, "kelvory_factory_presets: %s\n",
                 reinterpret_cast<const char*>(failure.GetMessage().ToCharBuffer(true).GetData()));
    return 1;
  }
  return 0;
}
