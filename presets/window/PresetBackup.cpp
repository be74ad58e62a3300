/*
 * Packs the preset collections found below a root folder into one resource library file and brings
 * them back. Backup lists the files, builds a definition with one item per path and lets the
 * library pull the bytes through a source opener. Restore runs in two passes: the first vets the
 * paths and loads the entries into memory, the second writes them to disk or merges them into what
 * is there. Problems the restore can step over are gathered in the outcome; others leave as
 * exceptions.
 */
#include "presets/window/PresetBackup.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YFormatter.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetMerge.h"
#include "storage/files/FileNames.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/files/YReplacingFile.h"
#include "storage/resources/ResourcePacking.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Backup stores a path under this key, and the opener and the restore look it up by the same one.
const YHashedName& PathKey() {
  static const YHashedName key(YString::Literal("path"));
  return key;
}

YString SafetyFolder(const YString& root) { return YFile::CombinePath(root, YString::Literal(kSafetyFolderName)); }

// Keeps the listing out of the safety folder, so a backup never holds the copies of older restores.
class SkipSafetyFolder final : public YFolderFilter {
 public:
  explicit SkipSafetyFolder(const YString& root) : safety(SafetyFolder(YFile::NormalizePath(root))) {}
  bool Accept(const YString& folderPath) override { return folderPath.CompareNoCase(safety) != 0; }

 private:
  YString safety;
};

// Each "file" item's bytes, read from the data folder.
class PresetFileOpener final : public YResourceSourceOpener {
 public:
  std::unique_ptr<YStream> OpenSource(const YString& basePath, YXMLItem& item) override {
    const YXMLAttribute* path = item.GetAttributes().Find(PathKey());
    if (path == nullptr) return nullptr;
    return std::make_unique<YFileStream>(YFile::CombinePath(basePath, path->GetValue().AsString()), YFileStream::kRead);
  }
};

// A bare ".presets" is refused because start would be 0, while "a.presets" gives start 1 and
// passes.
bool EndsWithPresetsExtension(const YString& path) {
  const YString extension = YString::Literal(".presets");
  const std::int32_t start = path.GetLength() - extension.GetLength();
  return start > 0 && path.Mid(start, extension.GetLength()).CompareNoCase(extension) == 0;
}

// True when an existing part of folder/relative, from its first component on, is a symbolic link:
// writing there could land outside the folder.
bool PassesThroughLink(const YString& folder, const YString& relative) {
  // Grows by one component per turn: for "a/b.presets" it tests folder/a, then folder/a/b.presets.
  YString path = folder;
  std::int32_t start = 0;
  while (start <= relative.GetLength()) {
    std::int32_t end = relative.Find(YString::Literal("/"), start);
    if (end < 0) end = relative.GetLength();
    path = YFile::CombinePath(path, relative.Mid(start, end - start));
    const SystemPath system(path);
    // A path the system cannot express counts as a link, so the caller refuses it.
    if (!system.IsValid()) return true;
    std::error_code error;
    // symlink_status describes the link itself, where status would follow it to its target.
    const std::filesystem::file_status status = std::filesystem::symlink_status(system.Get(), error);
    if (std::filesystem::is_symlink(status)) return true;
    // Nothing can exist below a missing component, so the rest needs no test.
    if (!std::filesystem::exists(status)) return false;
    start = end + 1;
  }
  return false;
}

// A path joined below the data folder only when it cannot leave it.
bool IsSafeTarget(const YString& root, const YString& path) {
  if (!IsSafeRelativePath(path) || path.Find(YString::Literal("\\")) >= 0 || !EndsWithPresetsExtension(path)) {
    return false;
  }
  // Both places are tested because restoring over an existing collection writes twice: the copy
  // below the safety folder and the collection itself.
  return !PassesThroughLink(root, path) && !PassesThroughLink(SafetyFolder(root), path);
}

// One restorable file of the backup, read and checked whole before anything is written.
struct BackupEntry {
  YString path;
  // The bytes as the backup holds them, for a file that is written without a merge.
  YMemoryStream bytes;
  // The same bytes parsed, as the source of a merge.
  YXMLItem tree;
};

void ReadEntry(YLargeResourceLibrary& library, YXMLItem& item, BackupEntry& entry) {
  const std::int64_t size = item.GetRequiredAttribute(YHashedName(YString::Literal("filesize"))).AsInt64();
  // No collection comes near this; a larger declared size is a crafted file.
  if (size > kMaxInflatedTreeBytes) ThrowResourceLibraryCorrupt();
  std::unique_ptr<YLargeResourceEntryStream> stream = library.OpenEntry(item);
  CopyStream(stream->GetStream(), entry.bytes, size);
  // An entry must yield exactly as many bytes as it declares, or it is refused before parsing.
  if (entry.bytes.GetSize() != size) ThrowResourceLibraryCorrupt();
  // The copy left the position at the end, and the tree is read from the current one.
  entry.bytes.Seek(0, 0);
  entry.tree.LoadFromStreamChecked(entry.bytes);
  CheckCollectionDepth(entry.tree);
  entry.bytes.Seek(0, 0);
}

void WriteBytes(const YString& target, YMemoryStream& bytes) { ReplaceFileContents(target, bytes.GetData(), bytes.GetSize()); }

// Replaces an older copy under the same path, so the folder holds a collection as it was before
// the latest restore that merged into it.
void CopyToSafetyFolder(const YString& root, const YString& path, const YString& target) {
  const YString copy = YFile::CombinePath(SafetyFolder(root), path);
  YFile::CreatePath(ExtractFilePath(copy));
  YMemoryStream bytes;
  {
    YFileStream source(target, YFileStream::kRead);
    CopyStream(source, bytes, source.GetSize());
  }
  WriteBytes(copy, bytes);
}

// The refusal is recognised by its text: raised with another message than
// CannotMergeNamelessMessage(), it would end up as an error line in RestoreEntry instead of
// leading to the fallback.
bool IsNamelessRefusal(const YException& e) {
  return e.GetMessage().CompareNoCase(YString::Literal(CannotMergeNamelessMessage())) == 0;
}

void RestoreEntry(const YString& root, BackupEntry& entry, YRestoreOutcome& outcome) {
  const YString target = YFile::CombinePath(root, entry.path);
  YFile::CreatePath(ExtractFilePath(target));
  if (!YFile::Exists(target)) {
    WriteBytes(target, entry.bytes);
    ++outcome.count;
    return;
  }
  YXMLItem existing;
  {
    YFileStream source(target, YFileStream::kRead);
    existing.LoadFromStreamChecked(source);
  }
  // The copy comes before the merge, since both the save and the fallback below overwrite target.
  CopyToSafetyFolder(root, entry.path, target);
  try {
    // A result of 0 leaves the file and the count as they are.
    if (MergePresetFolder(existing, entry.tree, 0, PresetMergeMode::Replace, false) > 0) {
      existing.SaveXMLFile(target, false);
      ++outcome.count;
    }
  } catch (const YException& e) {
    // Another YException from the merge or the save becomes a line of the report, and the restore
    // goes on with the next file.
    if (!IsNamelessRefusal(e)) {
      outcome.errors.Append(e.GetMessage());
      outcome.errors.Append(YString::Literal("\n"));
      return;
    }
    WriteBytes(target, entry.bytes);
    ++outcome.count;
  }
}

}  // namespace

void ListPresetFiles(const YString& root, YStringList& paths) {
  YFileFilterList filter;
  filter.Add(YString::Literal("Preset files"), YString::Literal("presets"));
  SkipSafetyFolder skipSafety(root);
  YFile::GetFileList(false, true, root, root, true, paths, &filter, &skipSafety);
}

void BackupPresetFiles(const YString& root, const YString& target, YStringList& paths) {
  ListPresetFiles(root, paths);
  YXMLItem definition(YString::Literal("PresetBackup"));
  for (std::int32_t i = 0; i < paths.GetCount(); ++i) {
    definition.AddSubItem(YString::Literal("file"))->SetAttributeString(PathKey(), paths[i]);
  }
  YReplacingFile file(target);
  PresetFileOpener opener;
  YLargeResourceLibrary::Write(root, definition, file.GetStream(), opener,
                               kResourceEntriesCompressed | kResourceDefinitionCompressed);
  // Reached only once the library is completely written; an exception on the way leaves before
  // target is replaced.
  file.Commit();
}

YString ConvertedBackupPath(const YString& path) {
  // In "Synth/Basspresets.xml" the match is at 10, which gives "Synth/Bass.presets"; whatever
  // follows the match is dropped. A plain "presets.xml" has it at 0, stays as it is and then fails
  // the extension test in IsSafeTarget.
  const std::int32_t at = path.FindNoCase(YString::Literal("presets.xml"));
  if (at <= 0) return path;
  YString converted = path.Mid(0, at);
  converted.Append(YString::Literal(".presets"));
  return converted;
}

void RestorePresetFiles(const YString& root, const YString& backup, YRestoreOutcome& outcome) {
  YLargeResourceLibrary library;
  library.Open(backup);
  // Holds the entries in memory between the two passes, which is what lets a damaged one raise
  // before the first write.
  std::vector<std::unique_ptr<BackupEntry>> entries;
  YSubItemIterator files;
  for (files.Begin(&library.GetDefinition(), YString::Literal("file")); files.Next();) {
    YXMLItem& item = *files.GetCurrent();
    // Converted first, so that the tests and the later writes see the same path.
    const YString path = ConvertedBackupPath(item.GetRequiredAttribute(PathKey()).AsString());
    if (!IsSafeTarget(root, path)) {
      outcome.errors.Append(StartFormat(YString::Literal("Unsafe path \"{0}\" skipped.")).ArgString(path).GetResult());
      outcome.errors.Append(YString::Literal("\n"));
      continue;
    }
    auto entry = std::make_unique<BackupEntry>();
    entry->path = path;
    ReadEntry(library, item, *entry);
    entries.push_back(std::move(entry));
  }
  for (const std::unique_ptr<BackupEntry>& entry : entries) {
    RestoreEntry(root, *entry, outcome);
    // Also reached after a merge that failed or changed nothing, so this list can be longer than
    // the count.
    outcome.processed.Add(entry->path);
  }
}
