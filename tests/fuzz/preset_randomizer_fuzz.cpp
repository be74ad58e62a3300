// The randomizer reads folders, weights, merge counts and presets from a collection file that
// anyone may have written: whatever the file holds, it answers a count of at least 0 (0 only
// when nothing was found or the owner refused) or raises a YException, and it never writes the
// file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/files/YFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzPresetFolder.h"

namespace {

// Takes every tree it is given.
class AcceptingOwner final : public YPresetOwner {
 public:
  bool StorePreset(YXMLItem&) override { return true; }
  bool RestorePreset(YXMLItem&, YControl*) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzPresetFolder folder("randomizer");
  // The first eight bytes seed the draws, the rest is the collection file.
  std::uint64_t seed = 0;
  const std::size_t seedBytes = size < sizeof(seed) ? size : sizeof(seed);
  if (seedBytes > 0) std::memcpy(&seed, data, seedBytes);
  SharedRandomState.store(seed & ((std::uint64_t{1} << 48) - 1));
  {
    std::ofstream out(folder.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + seedBytes), static_cast<std::streamsize>(size - seedBytes));
  }
  std::remove((folder.file + ".damaged").c_str());
  AcceptingOwner owner;
  YPresetManager manager;
  manager.SetKind(&owner, YString("yfuzz"), nullptr, YString());
  try {
    manager.LoadPresets();
  } catch (const YException&) {
    return 0;
  }
  const std::string loaded = ReadFuzzFile(folder.file);
  for (int i = 0; i < 3; ++i) {
    Guarded([&] { FuzzCheck(manager.Randomize() >= 0); });
  }
  FuzzCheck(ReadFuzzFile(folder.file) == loaded);
  return 0;
}
