#pragma once

#include "gui/controls/base/YControl.h"

class YDirectoryTree;
class YPanel;

// The framework's window for choosing a folder, "Directory_" followed by the identifier: a
// decorated folder tree with the folder commands, a panel for the caller's own controls, and Ok
// and Cancel. It remembers its root and folder per identifier, after Ok and after Cancel alike.
// GUI thread only.
class YDirectorySelectionWindow : public YControl {
 public:
  YDirectorySelectionWindow(YControl* parent, const YString& identifier, const YString& title, const YString& rootPath,
                            bool withButtons);

  // The window's own state and its children's, then "Root" and "Path" as full paths.
  bool SaveState(YXMLItem& node) override;
  // The saved root and folder; the tree then stays out of the saved state, which "Root" and "Path"
  // now carry.
  void LoadState(YXMLItem& node) override;

  YDirectoryTree& GetTree() const { return *tree; }
  YPanel& GetCustomPanel() const { return *custom; }
  // The selected folder, else the root.
  YString GetChosenPath() const;

 private:
  YDirectoryTree* tree;
  YPanel* custom;
};
