#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "platform/PlatformFiles.h"
#include "presets/manager/CollectionFileObserver.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetsWindowLink.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/store/PresetTreeMark.h"

namespace {

YCollectionFileObserver collectionFileObserver = nullptr;

// Size and last-write second of a file; false when it cannot be examined.
bool QueryCollectionFile(const YString& path, std::int64_t& size, std::int64_t& seconds) {
  ObserveCollectionFile(path);
  const SystemPath system(path);
  return system.IsValid() && platform::GetFileSizeAndWriteTime(system.Get(), size, seconds);
}

void MarkAsPreset(YXMLItem& root) { root.SetFlags(std::uint8_t(root.GetFlags() | kPresetTreeMark)); }

// A tree in a known form, no deeper than a collection may be; raises otherwise and then leaves
// the tree as it was, unless only its depth failed (then it is emptied).
void ReadTreeChecked(const YString& path, YXMLItem& tree) {
  ObserveCollectionFile(path);
  YFileStream stream(path, YFileStream::kRead);
  if (stream.GetSize() == 0) {
    // An empty file is an empty collection, not damage.
    tree.Clear();
    return;
  }
  tree.LoadFromStreamChecked(stream);
  try {
    CheckCollectionDepth(tree);
  } catch (const YException&) {
    tree.Clear();
    throw;
  }
}

void WriteCollection(const YXMLItem& tree, const YString& path) {
  ObserveCollectionFile(path);
  tree.SaveToFile(path, false);
}

}  // namespace

YCollectionFileObserver SetCollectionFileObserver(YCollectionFileObserver observer) {
  const YCollectionFileObserver previous = collectionFileObserver;
  collectionFileObserver = observer;
  return previous;
}

void ObserveCollectionFile(const YString& path) {
  if (collectionFileObserver != nullptr) collectionFileObserver(path);
}

void YPresetManager::LoadPresets() {
  if (!IsBound()) return;
  // The folders are fixed for the process: the path is built once per kind.
  if (collectionPath.IsEmpty()) collectionPath = GetCollectionPath(false);
  if (hasStamp && (collection.GetAttributeCount() != 0 || collection.GetSubItemCount() != 0)) {
    const bool current = Guarded("LoadXML test cache", false, [&] {
      std::int64_t size = 0;
      std::int64_t seconds = 0;
      return QueryCollectionFile(collectionPath, size, seconds) && size == stampSize && seconds == stampTime;
    });
    if (current) return;
  }
  NameCollectionRoot();
  MarkAsPreset(collection);
  try {
    ReadCollectionFile(collectionPath);
  } catch (const YException&) {
    ObserveCollectionFile(collectionPath);
    if (!YFile::Exists(collectionPath)) ReadFallbackFile();
  }
  MarkAsPreset(collection);
  UpdateFileStamp();
  if (presetsWindow != nullptr) presetsWindow->CollectionReloaded();
}

void YPresetManager::ReloadPresets() {
  if (!IsBound()) return;
  if (collectionPath.IsEmpty()) collectionPath = GetCollectionPath(false);
  NameCollectionRoot();
  try {
    ReadCollectionFile(collectionPath);
  } catch (const YException&) {
  }
  MarkAsPreset(collection);
  UpdateFileStamp();
  if (presetsWindow != nullptr) presetsWindow->CollectionReloaded();
}

void YPresetManager::ReadFallbackFile() {
  // Read, never packed or written here: the next save makes the user's own file.
  const YString legacy = GetLegacyFilePath();
  if (!legacy.IsEmpty()) {
    try {
      ReadTreeChecked(legacy, collection);
      return;
    } catch (const YException&) {
      // No legacy file, or none that reads: the shared one.
    }
  }
  const YString shared = GetCollectionPath(true);
  ObserveCollectionFile(shared);
  if (YFile::Exists(shared)) ReadTreeChecked(shared, collection);
}

void YPresetManager::NameCollectionRoot() {
  YString rootName = kind;
  rootName.Append(YString::Literal("presets"));
  collection.SetName(rootName);
}

void YPresetManager::ReadCollectionFile(const YString& path) {
  try {
    ReadTreeChecked(path, collection);
  } catch (const YException&) {
    // A file that exists but holds no collection: its bytes are kept aside before anything can
    // overwrite them.
    ObserveCollectionFile(path);
    if (YFile::Exists(path)) KeepDamagedCopy(path);
    throw;
  }
  MarkAsPreset(collection);
  if (PackPresetCollection(collection) != 0) {
    // A file that cannot be written keeps its unpacked presets; the tree in memory is packed.
    Guarded("YPresetManager::LoadPresets", [&] { WriteCollection(collection, path); });
  }
}

void YPresetManager::KeepDamagedCopy(const YString& path) {
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  if (!QueryCollectionFile(path, size, seconds)) return;
  if (path == damagedPath && size == damagedSize && seconds == damagedTime) return;
  YString copy;
  for (std::int32_t n = 1; n <= 100; ++n) {
    copy = path;
    copy.Append(YString::Literal(".damaged"));
    if (n > 1) copy.Append(FormatInteger(n, 10, 0, u' '));
    ObserveCollectionFile(copy);
    if (!YFile::Exists(copy)) break;
  }
  // Until the copy exists the damaged file is never overwritten.
  damageNotKept = true;
  ObserveCollectionFile(copy);
  YFile::Copy(path, copy);
  damageNotKept = false;
  damagedPath = path;
  damagedSize = size;
  damagedTime = seconds;
  ShowErrorBox(nullptr, StartFormat("The preset file \"{0}\" is damaged. A copy has been kept as \"{1}\".")
                            .ArgString(path)
                            .ArgString(copy)
                            .GetResult());
}

bool YPresetManager::UpdateFileStamp() {
  if (!IsBound()) return false;
  return Guarded("LoadXML test cache", false, [&] {
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    if (!QueryCollectionFile(collectionPath, size, seconds)) return false;
    stampSize = size;
    stampTime = seconds;
    hasStamp = true;
    return true;
  });
}

bool YPresetManager::SavePresets() {
  if (!IsBound()) return false;
  if (collectionPath.IsEmpty()) collectionPath = GetCollectionPath(false);
  // A damaged file not yet kept aside (its copy failed) is never overwritten.
  if (damageNotKept) KeepDamagedCopy(collectionPath);
  MarkAsPreset(collection);
  PackPresetCollection(collection);
  WriteCollection(collection, collectionPath);
  UpdateFileStamp();
  return true;
}
