// Preset backups and exported preset folders come from other machines and users: any bytes must
// restore or import, or raise a YException. A restore writes nothing outside the data folder, and
// one that raises has changed nothing in it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "foundation/system/YException.h"
#include "presets/manager/PresetMerge.h"
#include "presets/window/PresetBackup.h"
#include "presets/window/PresetTransfer.h"
#include "storage/files/FileNames.h"
#include "storage/tree/YXMLItem.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps fuzzers running side by side out of each other's folders; the
// path is built once per process.
const fs::path& Base() {
  static const fs::path base = fs::temp_directory_path() / ("preset_exchange_fuzz." + std::to_string(getpid()));
  return base;
}

// Maps each path to the file's bytes, or to a marker word for links and folders, so two snapshots
// compare equal only if names and contents agree. The iterator does not descend into linked
// folders, and with the error code a folder that is not there gives an empty map instead of
// raising.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = fs::relative(it->path(), folder).string();
    if (it->is_symlink() || it->is_directory()) {
      // is_directory follows a link, so a link to a folder passes both tests; asking is_symlink
      // again picks the right word.
      files[name] = it->is_symlink() ? "link" : "folder";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// The stream closes on return, so the bytes are on file before a reader opens the path.
void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

YString PathOf(const fs::path& path) { return DecodeSystemName(path.c_str()); }

// The data folder as every run starts: one collection and a link out of it.
void Reset() {
  std::error_code error;
  // Removes the link itself, not what it points to. On the first run there is nothing to remove,
  // which is no error here.
  fs::remove_all(Base(), error);
  fs::create_directories(Base() / "data" / "Sub");
  fs::create_directories(Base() / "outside");
  std::ofstream(Base() / "data" / "a.presets") << R"(<presets><preset name="a"/><Directory Name="D"/></presets>)";
  std::ofstream(Base() / "data" / "Sub" / "b.presets") << R"(<presets><preset info="x"/></presets>)";
  // A restore that writes through this link lands in "outside", which must still be empty at the
  // end of Restore.
  fs::create_directory_symlink(Base() / "outside", Base() / "data" / "link", error);
}

void Restore(const std::uint8_t* data, std::size_t size) {
  Reset();
  WriteFile(Base() / "in.presetbackup", data, size);
  // Taken after the backup is written, so that file stands in both snapshots and does not count as
  // a new one.
  const std::map<std::string, std::string> before = Snapshot(Base());
  YRestoreOutcome outcome;
  bool raised = false;
  try {
    RestorePresetFiles(PathOf(Base() / "data"), PathOf(Base() / "in.presetbackup"), outcome);
  } catch (const YException&) {
    raised = true;
  }
  const std::map<std::string, std::string> after = Snapshot(Base());
  if (raised && after != before) std::abort();
  // Whatever was restored lies in the data folder.
  for (const auto& [name, content] : after) {
    // rfind from position 0 matches only a prefix: a new "data/Sub/c.presets" passes, a new
    // "c.presets" at the top aborts.
    if (name.rfind("data/", 0) != 0 && before.count(name) == 0) std::abort();
  }
  if (Snapshot(Base() / "outside") != std::map<std::string, std::string>{}) std::abort();
}

// Needs the base folder to exist, which Restore has seen to by calling Reset.
void Import(const std::uint8_t* data, std::size_t size) {
  WriteFile(Base() / "in.ypresets", data, size);
  YXMLItem imported;
  try {
    ReadPresetExchangeFile(PathOf(Base() / "in.ypresets"), imported);
  } catch (const YException&) {
    return;
  }
  for (const PresetMergeMode mode : {PresetMergeMode::AddAll, PresetMergeMode::Replace}) {
    // The target is fresh for each mode, but imported is shared: the second round starts from
    // whatever the first left in it.
    YXMLItem folder;
    folder.AddSubItem(YString("preset"))->SetAttribute(YHashedName("name"), YVariant());
    try {
      MergePresetFolder(folder, imported, mode == PresetMergeMode::Replace ? 0 : -1, mode, true);
      PrefixPresetInformation(imported, YString("p "));
      ReplaceFolderContents(folder, imported);
      PresetAuthorsReport(folder);
    } catch (const YException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Restore(data, size);
  Import(data, size);
  // Nothing is left behind when the fuzzer stops.
  std::error_code ignored;
  // Runs after every input, and the next Reset builds the folders again. An abort skips it, so the
  // folder of a failing input stays on disk.
  fs::remove_all(Base(), ignored);
  return 0;
}
