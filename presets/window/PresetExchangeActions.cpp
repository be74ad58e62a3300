/*
 * Runs the dialogs behind the presets window's exchange commands and hands the work to the backup,
 * merge and transfer functions. A command settles what it works on, asks for a file or folder
 * where it needs one, does its step inside a try block and ends with a report or an error box.
 * Imports change the collection in memory first, then save it, then rebuild the folder tree, and
 * show their result last. When an import fails, the collection is read again from its file, so
 * that half-made changes do not stay in memory.
 */
#include "presets/window/PresetExchangeActions.h"

#include "files/selector/FileSelectionBody.h"
#include "files/selector/YDirectorySelectionWindow.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/YWindows.h"
#include "presets/manager/PresetMerge.h"
#include "presets/manager/YPresetManager.h"
#include "presets/window/PresetBackup.h"
#include "presets/window/PresetTransfer.h"
#include "presets/window/YPresetsWindow.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The busy cursor while a long step runs, off again on every way out.
class BusyCursor {
 public:
  // The pointer is kept so that the end goes to the same object as the begin; without a YWindows
  // both do nothing.
  BusyCursor() : windows(YWindows::Get()) {
    if (windows != nullptr) windows->BeginBusyCursor();
  }
  ~BusyCursor() {
    if (windows != nullptr) windows->EndBusyCursor();
  }
  // A copy would end the busy cursor a second time for a single begin.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  YWindows* windows;
};

struct FileChoice {
  const char* windowId;
  bool save;
  const char* title;
  const char* filterName;
  const char* extension;
};

// The extensions must agree within a pair of choices, or the opening window would not offer what
// the saving one wrote.
constexpr FileChoice kBackupChoice{"BackupPresets", true, "Backup presets for all Vantorel software",
                                   "Preset backup files", "presetbackup"};
constexpr FileChoice kRestoreChoice{"BackupPresets", false, "Restore presets from backup for all Vantorel software",
                                    "Preset backup files", "presetbackup"};
constexpr FileChoice kExportChoice{"ExportPresets", true, "Export a preset directory", "Preset files", "ypresets"};
constexpr FileChoice kImportChoice{"ExportPresets", false, "Import a preset directory", "Preset files", "ypresets"};

// The chosen file's full path, or empty after any result but 1. With an information edit, the
// import window's "Info" panel is added and its text handed back.
YString ChooseFile(YPresetsWindow& window, const FileChoice& choice, YString* information = nullptr) {
  YFileFilterList filters;
  filters.Add(YString::Literal(choice.filterName), YString::Literal(choice.extension));
  YFileSelectionWindow selection(&window, YString::Literal(choice.windowId), choice.save, YString::Literal(choice.title), filters, YString(),
                                 YFileSelector::kStandardFlags);
  // Stays null when no information is asked for or the window has no form; the caller's text is
  // then left as it was.
  YEdit* info = nullptr;
  if (information != nullptr) {
    if (YFileSelectionForm* form = GetFileSelectionForm(selection)) {
      info = new YEdit(&form->GetCustomPanel(), YString::Literal("Info"), YString(), true);
      info->SetMultiLine(true);
      info->SetCaption(YString::Literal("Add text to information"), style::kCaptionSmall);
      info->SetMinimalClientSize({0, 100});
      info->SetLayoutRatio(100, 100);
      form->GetCustomPanel().SetClientControl(info);
    }
  }
  if (RunModal(selection) != 1) return {};
  // Read while selection, which holds the edit, still exists. A cancelled window has returned
  // above, so the caller's text does not change then.
  if (info != nullptr) *information = info->GetText();
  return GetChosenFilePath(selection);
}

// Null when nothing is selected or the selected tree item has no collection item; the commands
// then return without a message.
YXMLItem* SelectedFolder(YPresetsWindow& window) {
  YTreeItem* selected = window.GetTree().GetSelectedItem();
  return selected != nullptr ? selected->GetCollectionItem() : nullptr;
}

// The collection as its file holds it.
void Reload(YPresetsWindow& window) {
  // A failure is shown here and not passed on, because this also runs as the last step of the
  // import commands' catch handlers.
  try {
    window.GetManager().ReloadPresets();
    window.RebuildFolderTree();
  } catch (const YException& failure) {
    ShowErrorBox(&window, failure.GetMessage());
  }
}

// After a failure that may have left the tree in memory changed.
void ShowFailureAndReload(YPresetsWindow& window, const YException& failure) {
  ShowErrorBox(&window, failure.GetMessage());
  Reload(window);
}

// The save comes first: when it raises, the rebuild is skipped and the import's handler reloads
// the collection instead.
void SaveAndRebuild(YPresetsWindow& window) {
  window.GetManager().SavePresets();
  window.RebuildFolderTree();
}

// A count of 12 with "{0} new presets have been added." gives "12 new presets have been added."
YString Counted(const char* format, std::int32_t count) { return StartFormat(YString::Literal(format)).ArgInt(count).GetResult(); }

}  // namespace

void BackupAllPresets(YPresetsWindow& window) {
  const YString file = ChooseFile(window, kBackupChoice);
  if (file.IsEmpty()) return;
  YStringList paths;
  try {
    // Ends with the try block, on an exception before the handler runs, so neither the report nor
    // the error box opens under the busy cursor.
    BusyCursor busy;
    BackupPresetFiles(YFile::GetSystemPath(kSystemPathUserData), file, paths);
  } catch (const YException& failure) {
    ShowErrorBox(&window, failure.GetMessage());
    return;
  }
  ShowTextDialogMultiLine(&window, YString::Literal("Backup"),
                          StartFormat(YString::Literal("Backup has been successful, processed {0} preset files:\n\n{1}"))
                              .ArgInt(paths.GetCount())
                              .ArgString(paths.Join(YString::Literal(", ")))
                              .GetResult());
}

void RestoreAllPresets(YPresetsWindow& window) {
  const YString file = ChooseFile(window, kRestoreChoice);
  if (!file.IsEmpty()) {
    // An answer other than 1 returns at once and so skips the reload at the end, which a cancelled
    // file choice still reaches.
    if (AskQuestion(&window, YCaptionRef(YString::Literal("Are you sure you want to replace all preset files for every Vantorel "
                                              "software with the contents of the backup?"),
                                         0)) != 1) {
      return;
    }
    YRestoreOutcome outcome;
    bool restored = true;
    try {
      BusyCursor busy;
      RestorePresetFiles(YFile::GetSystemPath(kSystemPathUserData), file, outcome);
    } catch (const YException& failure) {
      ShowErrorBox(&window, failure.GetMessage());
      // Files before the failing one may already be written, so the flow goes on to the reload and
      // leaves out just the report.
      restored = false;
    }
    if (restored) {
      const YString list = outcome.processed.Join(YString::Literal(", "));
      // The number and the list can differ: with three files, one of them unchanged by its merge,
      // the report says 2 and lists three paths.
      const YString report =
          outcome.errors.IsEmpty()
              ? StartFormat(YString::Literal("Restore has been successful, processed {0} preset files:\n\n{1}"))
                    .ArgInt(outcome.count)
                    .ArgString(list)
                    .GetResult()
              : StartFormat(YString::Literal("There have been errors:\n\n{0}\nProcessed {1} preset files:\n\n{2}"))
                    .ArgString(outcome.errors)
                    .ArgInt(outcome.count)
                    .ArgString(list)
                    .GetResult();
      ShowTextDialogMultiLine(&window, YString::Literal("Restore from backup"), report);
    }
  }
  // The restored files can include this window's own collection, and a later save of the old tree
  // in memory would overwrite it.
  Reload(window);
}

void ExportPresetFolder(YPresetsWindow& window) {
  const YXMLItem* folder = SelectedFolder(window);
  if (folder == nullptr) return;
  const YString file = ChooseFile(window, kExportChoice);
  if (file.IsEmpty()) return;
  try {
    BusyCursor busy;
    folder->SaveToFile(file, true);
  } catch (const YException& failure) {
    // Export reads the folder through a const pointer, so a failure leaves nothing in memory to
    // reload.
    ShowErrorBox(&window, failure.GetMessage());
  }
}

void ImportPresetFolder(YPresetsWindow& window) {
  YXMLItem* folder = SelectedFolder(window);
  if (folder == nullptr) return;
  YString prefix;
  const YString file = ChooseFile(window, kImportChoice, &prefix);
  if (file.IsEmpty()) return;
  try {
    YXMLItem imported;
    // Read before the question, so a file that cannot be read is reported without asking how to
    // use it.
    ReadPresetExchangeFile(file, imported);
    const std::int32_t choice = ShowQuestionWithThreeButtons(
        &window,
        YCaptionRef(YString::Literal("Do you want to replace the contents of the selected folder or add the imported presets next "
                         "to existing presets?"),
                    0),
        YString::Literal("Add"), YString::Literal("Replace"), YString::Literal("Cancel"), 2, YString());
    // 1 is "Add" and 2 is "Replace". Another result leaves the collection as it was, since so far
    // just the local tree has been filled.
    if (choice != 1 && choice != 2) return;
    // Applied to the imported tree before it joins the folder, so presets already there keep their
    // information.
    PrefixPresetInformation(imported, prefix);
    YString message;
    if (choice == 2) {
      message = Counted("The contents have been replaced with {0} new presets.", ReplaceFolderContents(*folder, imported));
    } else {
      message = Counted("{0} new presets have been added.",
                        MergePresetFolder(*folder, imported, -1, PresetMergeMode::AddAll, false));
    }
    // The tree is rebuilt before the message, so nothing shows the folders the replace removed.
    SaveAndRebuild(window);
    ShowInformation(&window, YCaptionRef(message, 0), YString());
  } catch (const YException& failure) {
    // The replace or merge may have got part of the way before it raised; reading the file again
    // drops those changes.
    ShowFailureAndReload(window, failure);
  }
}

void ImportAllPresetFiles(YPresetsWindow& window) {
  YXMLItem* folder = SelectedFolder(window);
  if (folder == nullptr) return;
  try {
    // Filled only on result 1, so an empty path stands for a cancelled choice.
    YString diskFolder;
    {
      // The block destroys the selection window before the import and its message boxes start.
      YDirectorySelectionWindow selection(&window, YString::Literal("ImportAllFiles"), YString::Literal("Import all files from a directory"),
                                          YString(), true);
      if (RunModal(selection) == 1) diskFolder = selection.GetChosenPath();
    }
    // Cancelled: nothing changed, and a save would overwrite what another instance wrote since.
    if (diskFolder.IsEmpty()) return;
    // The callback shows the failure it is given and returns, which leaves it to the import to go
    // on. A failure that is raised instead ends in the handler below, and the presets added so far
    // are dropped by the reload.
    const std::int32_t total = ImportAllPresetFilesInto(
        *folder, diskFolder, [&window](const YException& failure) { ShowErrorBox(&window, failure.GetMessage()); });
    SaveAndRebuild(window);
    ShowInformation(&window, YCaptionRef(Counted("{0} new presets have been added.", total), 0), YString());
  } catch (const YException& failure) {
    ShowFailureAndReload(window, failure);
  }
}

void ShowPresetAuthors(YPresetsWindow& window) {
  YXMLItem* folder = SelectedFolder(window);
  if (folder == nullptr) return;
  try {
    const YString report = PresetAuthorsReport(*folder);
    // Copied before the message opens, so the text can be pasted while the box is still showing.
    CopyTextToClipboard(report);
    ShowInformation(&window, YCaptionRef(report, 0), YString());
  } catch (const YException& failure) {
    // The report does not change the collection, so there is no reload here.
    ShowErrorBox(&window, failure.GetMessage());
  }
}
