#pragma once

#include <cstdint>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/lists/YScrollList.h"

class YButton;
class YEdit;
class YFileSelector;
class YPanel;
class YPopupMenu;
class YStatic;

// The body of the framework's file selection window: the path field with Locate, the selector, in
// save mode the file name field, the Filter button when more than one type is offered, the custom
// panel, Ok and Cancel. It remembers the folder, file name, file type and the custom panel's state
// per identifier. GUI thread only.
class YFileSelectionForm final : public YFileSelectionParts, public YTrackedObject {
 public:
  YFileSelectionForm(YFileSelectionWindow& window, bool save, const YString& rootPath, std::uint16_t selectorFlags);
  ~YFileSelectionForm() override;

  void SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

  // The current filter made the selector's and captioned on the Filter button.
  void ApplyFilter();
  // "name (a;b)", "name" without patterns, empty without such a filter.
  YString GetFilterLabel(std::int32_t index) const;
  // A folder below the tree's root ("\\" read as "/"); nothing when it does not exist.
  void GoToPath(const YString& path);
  // Selects the named file; in save mode the name goes into the file name field too.
  void SetFileName(const YString& name);
  // With 1 in save mode, asks first before an existing file is replaced.
  void Close(std::int32_t result);
  // The chosen name without folder; in save mode with the one pattern appended.
  YString ChosenName() const;
  // The tree's selected folder, else its root.
  YString ChosenFolder() const;
  // The one pattern of the current filter, else empty.
  YString SinglePattern() const;

  void ShowFilterMenu();
  void ChooseFilter(std::int32_t index);
  void Locate();
  void OnOk();

  bool IsSaveMode() const { return save; }
  std::int32_t GetFilterIndex() const { return filterIndex; }
  const YFileFilterList& GetCurrentFilters() const { return currentFilters; }
  YEdit* GetPathEdit() const { return pathEdit; }
  YButton* GetLocateButton() const { return locateButton; }
  YFileSelector& GetSelector() const { return *selector; }
  YEdit* GetFileNameEdit() const { return fileNameEdit; }
  YButton* GetFilterButton() const { return filterButton; }
  YPanel& GetCustomPanel() const { return *custom; }
  YButton& GetOkButton() const { return *ok; }
  YButton& GetCancelButton() const { return *cancel; }

 private:
  std::int32_t OnFileClicked(YControlEventArgs& args);
  std::int32_t OnFileChosen(YControlEventArgs& args);
  std::int32_t OnPathEntered(YControlEventArgs& args);
  std::int32_t OnButton(YControlEventArgs& args);
  void UpdatePath();
  void UpdateFileName();
  const YFileFilterList* Offered() const;
  bool SelectedRowIsFile() const;

  YFileSelectionWindow& window;
  bool save;
  std::int32_t filterIndex = 0;
  YFileFilterList currentFilters;
  std::unique_ptr<YPopupMenu> filterMenu;
  YEdit* pathEdit = nullptr;
  YButton* locateButton = nullptr;
  YFileSelector* selector = nullptr;
  YStatic* fileNameLabel = nullptr;
  YEdit* fileNameEdit = nullptr;
  YButton* filterButton = nullptr;
  YPanel* custom = nullptr;
  YButton* ok = nullptr;
  YButton* cancel = nullptr;
};

// The window's body, null when the neutral body is in use.
YFileSelectionForm* GetFileSelectionForm(YFileSelectionWindow& window);
// The chosen file name, without folder (empty without the body).
YString RunFileSelection(YFileSelectionWindow& window);
// The chosen folder joined with the chosen name.
YString GetChosenFilePath(YFileSelectionWindow& window);

// The file selector's body for every file selection window, from GUI start to teardown.
void InstallFileSelectionBody();
void RemoveFileSelectionBody();

// The help texts of the window and its fields.
extern const char* const kFileSelectionWindowHelp;
