#pragma once

#include <cstdint>

#include "gui/controls/lists/YScrollList.h"
#include "gui/controls/standard/YPanel.h"

class YButton;
class YDirectoryTree;
class YFileFilterList;
class YFileList;
class YSplitter;

// The panel in which the user picks a folder and a file ("fileselector"): the folder tree beside
// the list of the selected folder's files that the filters let through, with a splitter between
// them, and optionally captions, command bars, icons and Previous, Random and Next buttons. It
// turns its lists' notifications into its own events, takes a file dropped onto it, and restores
// its saved state so that the selected file survives the listing of its folder. GUI thread only.
class YFileSelector : public YPanel {
 public:
  // Construction flags; every window of the framework passes kStandardFlags.
  static constexpr std::uint16_t ShowCaptions = 0x01;
  static constexpr std::uint16_t DirectoryCommands = 0x02;
  static constexpr std::uint16_t FileCommands = 0x04;
  static constexpr std::uint16_t DecoratedTree = 0x08;
  static constexpr std::uint16_t FileIcons = 0x10;
  static constexpr std::uint16_t NoIconsForOneType = 0x20;
  static constexpr std::uint16_t FileListOnly = 0x40;
  static constexpr std::uint16_t NavigationButtons = 0x80;
  static constexpr std::uint16_t kStandardFlags = 62;

  // The filters are the caller's (null lists every file) and must outlive the selector or be
  // replaced first. Missing folders of the root path are created.
  YFileSelector(YControl* parent, const YString& name, const YString& rootPath, const YFileFilterList* filters,
                std::uint16_t flags);
  ~YFileSelector() override;

  // Lists the tree's current folder again and selects the named file. With no name, a folder
  // listed again keeps its selected file; another folder starts with none.
  void Refresh(const YString& fileName);
  // Other filters, keeping the selected file when they still show it.
  void SetFilters(const YFileFilterList* filters);
  // A new root when the path differs from the current one (case and accents folded).
  void SetRootPath(const YString& path, bool showPath);
  // The folder below the tree's root, opened and selected, and the file in it.
  void ShowDirectory(const YString& relativePath, const YString& fileName);
  // A file's (or a folder's) full path.
  void ShowPath(const YString& path);

  std::int32_t AcceptFiles(const YStringList& files, bool drop) override;
  // Restores the tree first, lists its folder, then restores the file list.
  void LoadState(YXMLItem& node) override;
  void UpdatePlacement() override;
  void ExportHelp(YXMLItem& node) override;
  std::int32_t WantsMouseWheel() override { return 1; }

  YDirectoryTree& GetTree() const { return *tree; }
  YFileList& GetFileList() const { return *fileList; }
  const YFileFilterList* GetFilters() const { return filters; }
  std::uint16_t GetSelectorFlags() const { return selectorFlags; }
  bool HasFixedRoot() const { return !noFixedRoot; }

  // The navigation buttons' steps: one row back or on (clamped), or a random row.
  void Step(std::int32_t direction);
  void SelectRandom();

  // The tree's selection event, forwarded as it came.
  YEventOf<YListEventArgs> DirectoryChanged;
  // The file list's click, forwarded.
  YEventOf<YControlEventArgs> FileClicked;
  // Posted with the selector as its control when a file is double-clicked and after each
  // navigation step.
  YEventOf<YControlEventArgs> FileChosen;

 private:
  std::int32_t OnTreeSelection(YListEventArgs& args);
  std::int32_t OnListSelection(YListEventArgs& args);
  std::int32_t OnRowActivated(YListEventArgs& args);
  std::int32_t OnListClicked(YControlEventArgs& args);
  std::int32_t OnNavigation(YControlEventArgs& args);
  void PostChoice();

  const YFileFilterList* filters;
  std::uint16_t selectorFlags;
  bool noFixedRoot;
  YSplitter* splitter = nullptr;
  YDirectoryTree* tree = nullptr;
  YFileList* fileList = nullptr;
  YButton* previous = nullptr;
  YButton* random = nullptr;
  YButton* next = nullptr;
};

// The help text of the file selector.
extern const char* const kFileSelectorHelp;
