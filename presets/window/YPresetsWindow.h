#pragma once

#include <memory>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "presets/manager/YPresetsWindowLink.h"
#include "presets/window/YPresetFolderTree.h"

class YButtonInfo;
class YEdit;
class YListBox;
class YPresetManager;
class YXMLItem;

// The floating window over one manager's collection: the folder tree, the presets of the selected
// folder (or of its subtree with auto-open or a search), the search field and the selected
// preset's information. A double click or Enter on a preset, or "Load", recalls it. The window
// keeps no copy of the collection: it reads the manager's. The manager owns it. GUI thread only.
class YPresetsWindow final : public YControl, public YPresetsWindowLink, public YPresetDropTarget {
 public:
  // Raises what loading the collection and reading its folders raise ("Could not find required
  // attribute (Name)."), before any control exists.
  YPresetsWindow(YPresetManager& manager, YControl* parent);
  ~YPresetsWindow() override;

  void UpdatePlacement() override;
  // In two passes: the window, its switches and the tree first (the list's state left out), then
  // the list of the restored folder (the tree's left out); the preset current at construction
  // is selected again last.
  void LoadState(YXMLItem& node) override;
  // Folder captions, the listed presets and the buttons, from the collection as it is.
  void Actualise() override;
  void MoveSelectedPresetTo(YTreeItem& folder) override;
  bool IsOpenOnScreen() const override;
  void Retire() override;
  // Shows the collection as read anew, from the root.
  void CollectionReloaded() override;

  YPresetFolderTree& GetTree() const { return *tree; }
  YPresetManager& GetManager() const { return manager; }
  YListBox& GetList() const;
  // Null when the collection's presets carry no names.
  YEdit* GetSearch() const { return search; }
  YEdit* GetInfo() const { return info; }
  bool HasNamedPresets() const { return namedPresets; }
  bool IsAutoOpen() const { return autoOpen != 0; }
  bool ShowsFavouritesOnly() const { return showFavourites != 0; }
  bool ShowsSorted() const { return showSorted != 0; }
  // The tree item the last Actualise listed.
  YTreeItem* GetListedFolder() const { return listedFolder; }
  // The collection item of the list's selected row, or null.
  YXMLItem* GetSelectedPreset() const;
  // Selects the preset's folder in the tree (the root when none shows it), lists it and selects
  // the preset's row without an event.
  void SelectPreset(YXMLItem& preset);
  // The preset current when the window was made, until a state restore selected it again.
  YXMLItem* GetPendingPreset() const { return pendingPreset; }
  // Recalls the selected preset and makes it current; false without one.
  bool LoadSelected();
  // The tree anew from the collection, the root selected, then Actualise.
  void RebuildFolderTree();
  // The folder buttons: ask, change the collection and the tree, save. A failure is shown, and
  // the window then shows what the file holds.
  void CreateFolder();
  void RenameFolder();
  void DeleteFolder();
  // The preset list's actions on the selected row; without one they do nothing. Those that change
  // the collection save it at once; a failure is shown, and the window then shows the file.
  // Stores the owner's settings as a new preset of the selected folder (proposing the selected
  // row's name), makes it current and hides the window; refused, nothing is added.
  void AddPreset();
  // After a yes, the owner's settings replace the selected preset's, which keeps its name,
  // information and favourite; it becomes current and the window hides.
  void ReplaceSelected();
  // The designer's tools: a new preset of the owner's settings with a random name (current, the
  // window hides), a random name for the selected preset, and the selected folder's items sorted
  // by name for good.
  void AddRandomPreset();
  void RenameSelectedAtRandom();
  void SortFolder();
  // The online exchange sends and fetches nothing: both show the collection as it is.
  void SubmitSelected();
  void DownloadPresets();
  void ToggleFavourite();
  void RenameSelected();
  void EditInformation();
  void DeleteSelected();
  // Selects the previous (-1) or next (+1) row, wrapping around, or a random one, and recalls it.
  void StepSelection(std::int32_t step);
  void SelectRandom();
  void ClearSearch();
  // Every folder open; every folder below the root closed, the root staying open.
  void OpenAllFolders();
  void CloseAllFolders();
  // The selected row's preset moved to the position among its folder's presets.
  void MoveSelectedPreset(std::int32_t to);
  // A row dragged within the list: the preset goes beside the row's new neighbour in the
  // collection, so rows the list leaves out do not shift it.
  void MoveDraggedPreset(YXMLItem& preset, std::int32_t row);
  // Rows may be dragged within the list: only while it shows one folder's own presets in
  // collection order (no sub-folders listed, no search, no favourites filter, not sorted).
  bool AreRowsMovable() const;

 private:
  class PresetList;
  std::int32_t OnFolderButton(YControlEventArgs& args);
  std::int32_t OnPresetButton(YControlEventArgs& args);
  std::int32_t OnBackup(YControlEventArgs&);
  std::int32_t OnRestore(YControlEventArgs&);
  std::int32_t OnPrevious(YControlEventArgs&);
  std::int32_t OnNext(YControlEventArgs&);
  // A caption-row button (a switch over the state byte when one is given) on the control; the
  // handler is a member of the window, with or without the record of its use.
  template <class Handler>
  YButtonInfo* AttachHeader(YControl& on, const char* id, const YCaptionRef& caption, const char* help,
                            Handler handler, std::uint8_t* state = nullptr);
  void AttachHeaders();
  // The tree's open-on-select option follows the switch.
  void ApplyAutoOpen();
  // Shows only the top-level folders of an auto-open tree.
  void CloseTopLevelFolders();
  // Runs an action; a YException is shown, the collection read again and the tree rebuilt.
  template <class Action>
  void Recover(Action&& action);
  template <class Action>
  void RunFolderAction(Action&& action);
  // Runs an action on the selected row's preset of a collection with named presets, recovered.
  template <class Action>
  void RunOnNamedPreset(Action&& action);
  // Selects the row with notification and recalls it; a YException is shown.
  void SelectAndLoad(std::int32_t row);
  // "Are you sure you want to ... the selected preset <cred>name</cred> ?", true for yes.
  bool AskAboutSelected(const YXMLItem& preset, const char* verb);
  void ShowPresetInfo();

  YPresetManager& manager;
  bool namedPresets = false;
  // The switches' state bytes.
  std::uint8_t autoOpen = 0;
  std::uint8_t showFavourites = 0;
  std::uint8_t showSorted = 0;
  YPresetFolderTree* tree = nullptr;
  PresetList* list = nullptr;
  YEdit* search = nullptr;
  YEdit* info = nullptr;
  YTreeItem* listedFolder = nullptr;
  YXMLItem* pendingPreset = nullptr;
  std::vector<YControl*> presetButtons;
  YControl* folderAdd = nullptr;
  YControl* folderRename = nullptr;
  YControl* folderDelete = nullptr;
  YControl* folderExport = nullptr;
  YControl* folderImport = nullptr;
  YControl* folderImportAll = nullptr;
  YControl* folderAuthors = nullptr;
  YControl* presetAdd = nullptr;
  YControl* presetReplace = nullptr;
  YControl* presetRename = nullptr;
  YControl* presetDelete = nullptr;
  YControl* presetRandomAdd = nullptr;
  YControl* presetRandomRename = nullptr;
  YControl* presetSort = nullptr;
  YControl* presetSubmit = nullptr;
  YControl* presetDownload = nullptr;
  YControl* clearSearch = nullptr;
};

// Opens presets windows for the managers while it lives.
class YPresetsWindowService final : public YPresetsWindowMaker {
 public:
  YPresetsWindowService();
  ~YPresetsWindowService();
  YPresetsWindowService(const YPresetsWindowService&) = delete;
  YPresetsWindowService& operator=(const YPresetsWindowService&) = delete;

  std::unique_ptr<YPresetsWindowLink> Open(YPresetManager& manager, YControl* parent) override;

 private:
  YPresetsWindowMaker* previous;
};
