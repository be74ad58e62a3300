#pragma once

class YPresetsWindow;

// The presets window's exchange buttons: each asks through the framework's file windows and
// message boxes, with the window as their parent, and reports what it did. GUI thread only.

// Every collection below the user data folder into one ".presetbackup" file.
void BackupAllPresets(YPresetsWindow& window);
// A backup's collections back below the user data folder; the window then shows its collection as
// the file holds it (also after Cancel, not after "No").
void RestoreAllPresets(YPresetsWindow& window);
// The selected folder into a ".ypresets" file.
void ExportPresetFolder(YPresetsWindow& window);
// A ".ypresets" file into the selected folder, replacing its contents or adding to them.
void ImportPresetFolder(YPresetsWindow& window);
// Every ".ypresets" below a chosen disk folder into the selected folder; a cancelled choice saves
// nothing.
void ImportAllPresetFiles(YPresetsWindow& window);
// The authors of the selected folder's presets, shown and put on the clipboard.
void ShowPresetAuthors(YPresetsWindow& window);
