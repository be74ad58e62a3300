/*
 * Builds a top-level window from a folder tree, a panel for the caller's controls and optional
 * buttons, and carries the chosen folder over in the saved state. Saving writes the tree's root
 * and the selected folder as two full paths. Loading restores the child controls first and then
 * applies root and folder from those paths, as long as the tree still takes part in the saved
 * state.
 */
#include "files/selector/YDirectorySelectionWindow.h"

#include "files/selector/FileCommands.h"
#include "files/selector/NameChecks.h"
#include "files/selector/SelectorTexts.h"
#include "files/selector/YDirectoryTree.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YPanel.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

using selector_texts::Key;

constexpr std::int32_t kTreeSide = 300;

YString WindowName(const YString& identifier) {
  YString name = YString::Literal("Directory_");
  name.Append(identifier);
  return name;
}

}  // namespace

YDirectorySelectionWindow::YDirectorySelectionWindow(YControl* parent, const YString& identifier, const YString& title,
                                                     const YString& rootPath, bool withButtons)
    : YControl(YDesktop::WindowContextOf(parent), WindowName(identifier)) {
  // A null or desktop parent gives no owner; otherwise the window that holds the parent owns this
  // one.
  YControl* owner = parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr;
  CreateTopLevelWindow(owner, title, false, {}, {}, false);
  SetFlag(flags::kAutoSaveState, true);
  SetFlag(flags::kSaveOnlyOnResult, false);
  SetFlag(flags::kSaveSubControlState, true);

  tree = new YDirectoryTree(this, YString::Literal("tree"), rootPath, true);
  tree->SetMinimalClientSize({kTreeSide, kTreeSide});
  AddDirectoryCommands(*tree, nullptr, false);
  SetClientControl(tree);
  custom = new YPanel(this, YString::Literal("custom"), false);
  // What a caller puts in the panel spans the window.
  custom->SetLayoutRatio(1, custom->GetLayoutRatioY());
  if (withButtons) AddOkButton(0);
  (new YSideLayout(this, YSideLayout::kBottom))->AddControl(*custom);
}

YString YDirectorySelectionWindow::GetChosenPath() const { return tree->GetNodePath(tree->GetSelectedNode()); }

bool YDirectorySelectionWindow::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  node.SetAttributeString(Key("Root"), tree->GetNodePath(nullptr));
  node.SetAttributeString(Key("Path"), GetChosenPath());
  return true;
}

void YDirectorySelectionWindow::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  // The first load clears this flag at its end, so a later load stops here and does not apply
  // "Root" and "Path" again.
  if (!tree->HasFlag(flags::kEnableSaveState)) return;
  if (node.HasAttribute(Key("Root"))) {
    const YString root = node.GetAttribute().AsString();
    if (IsSavedFolder(root)) tree->SetRootPath(root, false, false);
  }
  // The root has to be in place by now, because SelectFullPath turns the path into one relative to
  // the current root.
  if (node.HasAttribute(Key("Path"))) {
    const YString path = node.GetAttribute().AsString();
    if (IsSavedFolder(path)) tree->SelectFullPath(path, false);
  }
  tree->SetFlag(flags::kEnableSaveState, false);
}
