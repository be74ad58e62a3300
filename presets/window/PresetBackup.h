#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"

// The backup of every preset collection below the user data folder into one file, and its
// restore. Backups come from other machines and users, so restore reads and checks the whole file
// before it touches any collection, writes only below the data folder (no "..", absolute or drive
// paths, no path through a symbolic link) and puts every file in place by a rename.

// The folder below the data folder where restore keeps the collections as they were before.
inline constexpr char kSafetyFolderName[] = "PRESETBACKUP";

// Every "*.presets" below root (extension case folded, natural order, the safety folder left out)
// as the data folder's relative paths, joined with "/".
void ListPresetFiles(const YString& root, YStringList& paths);

// Writes those files as a large resource library ("PresetBackup" with a "file" item per path,
// entries and definition zlib-compressed on the worker pool) to a temporary file that replaces
// target at the end. Returns the files' relative paths.
void BackupPresetFiles(const YString& root, const YString& target, YStringList& paths);

// A stored path as restore writes it: "...presets.xml" (not at the start) becomes "....presets".
YString ConvertedBackupPath(const YString& path);

struct YRestoreOutcome {
  // Files created, replaced, or changed by a merge.
  std::int32_t count = 0;
  // Every path handled, after conversion.
  YStringList processed;
  // Failed merges and skipped paths, one line each.
  YString errors;
};

// Restores the backup below root: a missing collection is written as the backup holds it; an
// existing one is copied below the safety folder, then the backup's presets replace its
// namesakes, and it is written as XML when anything changed ("Cannot merge presets without
// names." writes the backup's copy instead). A damaged backup raises before any file is touched;
// a failure on one file later raises with the files before it written.
void RestorePresetFiles(const YString& root, const YString& backup, YRestoreOutcome& outcome);
