#include "files/selector/FileSelectorElements.h"

#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "gui/controls/description/DescribedControlPlacement.h"
#include "gui/controls/description/YGUITypeRegistry.h"

namespace {

void DirectoryTree(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YDirectoryTree(parent, YString(), YString(), true), node, inLayout);
}

void FileListBox(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YFileList(parent, YString(), true), node, inLayout);
}

void FileSelector(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YFileSelector(parent, YString(), YString(), nullptr, YFileSelector::kStandardFlags),
                         node, inLayout);
}

constexpr YGUITypeRegistry::NamedElementCreator kFileSelectorElements[] = {
    {"directorytree", &DirectoryTree},
    {"filelistbox", &FileListBox},
    {"fileselector", &FileSelector},
};

}  // namespace

namespace FileSelectorElements {

void Install() { YGUITypeRegistry::InstallElementCreators(kFileSelectorElements, true); }

void Uninstall() { YGUITypeRegistry::InstallElementCreators(kFileSelectorElements, false); }

}  // namespace FileSelectorElements
