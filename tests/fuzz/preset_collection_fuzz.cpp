// A preset collection file is whatever lies in the user data folder under the kind's name:
// loading it must read it or keep it aside, and never change it on disk except to rewrite what it
// read, packed. Every preset of what was read unpacks or raises a YException.
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/YPresetManager.h"
#include "storage/files/YFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzPresetFolder.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzPresetFolder folder("collection");
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(folder.file, std::ios::binary | std::ios::trunc);
    out << input;
  }
  std::remove((folder.file + ".damaged").c_str());
  YPresetManager manager;
  manager.SetKind(nullptr, YString("yfuzz"), nullptr, YString());
  try {
    manager.LoadPresets();
  } catch (const YException&) {
    // Only a fallback file could raise here, and there is none.
    FuzzCheck(false);
  }
  const std::string after = ReadFuzzFile(folder.file);
  if (after != input) {
    // Rewritten: exactly the collection read, packed, in its stored form.
    YMemoryStream stored;
    manager.GetCollection().SaveToStream(stored, false);
    FuzzCheck(after == std::string(reinterpret_cast<const char*>(stored.GetData()), std::size_t(stored.GetSize())));
  }
  const std::string damaged = ReadFuzzFile(folder.file + ".damaged");
  FuzzCheck(damaged.empty() || damaged == input);
  try {
    YPresetList list;
    CollectPresetItems(manager.GetCollection(), list, false);
    for (YXMLItem* item : list) {
      try {
        YXMLItem tree;
        UnpackPresetItem(*item, tree);
        CopySharedAttributes(*item, tree);
      } catch (const YException&) {
      }
    }
  } catch (const YException&) {
  }
  return 0;
}
