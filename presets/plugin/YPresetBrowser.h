#pragma once

#include <functional>
#include <memory>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/base/YControl.h"
#include "presets/plugin/PluginPresets.h"

class YButton;
class YListBox;
struct YListEventArgs;

// The preset browser "Presets": a window of its own beside the editor in which the user picks,
// creates, replaces and deletes the preset files of one preset ID and creates folders. The
// "Folders" list begins with "Root" (the preset folder itself) and holds its first-level folders
// but those of named preset IDs ("@"); the "Presets" list holds the files of the chosen folder
// without ".preset". With the definition's "presetfolders" off the presets list is alone. Every
// failure goes to an error box over the browser, which stays open. The owner (the preset display)
// must outlive the browser. GUI thread only.
class YPresetBrowser : public YControl {
 public:
  YPresetBrowser(YControl* owner, const YPluginPresets& presets, const YString& presetId);
  ~YPresetBrowser() override;

  void RefreshFolders();
  void RefreshPresets();
  // The buttons' and the lists' actions.
  void CreateFolder();
  void CreatePreset();
  void LoadSelected();
  void ReplaceSelected();
  void DeleteSelected();

  // Null when folders are not shown.
  YListBox* GetFolderList() const { return folderList; }
  YListBox* GetPresetList() const { return presetList; }
  const YStringList& GetFolderNames() const { return folderNames; }
  const YStringList& GetPresetNames() const { return presetNames; }
  const YString& GetRootFolder() const { return root; }
  // The folder of the selection, relative to the root: empty for "Root" or without folders.
  YString GetSelectedFolder() const;

 private:
  YListBox* AddList(YControl& column, const char* name, bool captioned);
  YButton* AddButton(YControl& row, const char* name);
  std::int32_t OnButton(YControlEventArgs&);
  // With a preset selected: asked first ("{0}" its name), then the action; a failure goes to the
  // error box. The list is refreshed in every case.
  void ConfirmSelected(const char* question, const std::function<void(const YString&)>& action);
  // The selected preset's name; false without a selection.
  bool SelectedPreset(YString& name) const;

  // Repainted when the current preset changes: it shows it. Outlives the browser.
  YControl* owner;
  YPluginPresets presets;
  YString presetId;
  YString root;
  bool foldersShown = true;
  YListBox* folderList = nullptr;
  YListBox* presetList = nullptr;
  YButton* newFolderButton = nullptr;
  YStringList folderNames;
  YStringList presetNames;
};

// The plug-in's one browser: a visible browser closes; otherwise one that was left (its window
// closed by the user) goes and a new one opens for the owner's window and the preset ID. A failure
// goes to an error box over the owner.
void TogglePresetBrowser(std::unique_ptr<YPresetBrowser>& browser, YControl& owner, const YPluginPresets& presets,
                         const YString& presetId);
