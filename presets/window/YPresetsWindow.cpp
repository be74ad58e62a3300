#include "presets/window/YPresetsWindow.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/styles/StyleVocabulary.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/RandomPresetNames.h"
#include "presets/manager/YPresetManager.h"
#include "presets/window/FolderTreeItems.h"
#include "foundation/math/SharedRandomState.h"
#include "presets/window/PresetActions.h"
#include "presets/window/PresetExchangeActions.h"
#include "presets/window/PresetFolders.h"
#include "presets/window/PresetListing.h"
#include "foundation/text/Vocabularies.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Folders from which on only the top level shows at first, and the tree opens what is selected.
constexpr std::int32_t kAutoOpenFolders = 20;
constexpr std::int32_t kInfoHeight = 80;
constexpr std::int32_t kListWidth = 150;

YString Text(const char* text) { return YString::Literal(text); }

std::uint32_t Icon(const char* name) {
  return static_cast<std::uint32_t>(std::max(0, Vocabularies::Icon.Lookup(YString::Literal(name))));
}

YCaptionRef IconCaption(const char* name) { return YCaption::FromStdIcon(Icon(name), 0); }

// A row of the list: its caption and the preset's collection item.
class PresetRowItem final : public YCaptionListItem {
 public:
  explicit PresetRowItem(const YPresetRow& row) : preset(row.preset) {
    SetHasCheckBox(false);
    GetSharedCaption().Edit() = row.caption.Get();
  }
  YXMLItem* preset;
};

// The first preset in depth-first order (each item before its children), or null.
const YXMLItem* FirstPreset(const YXMLItem& folder) {
  for (const YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(Text("preset")) == 0) return child;
    if (const YXMLItem* inside = FirstPreset(*child)) return inside;
  }
  return nullptr;
}

YString WindowName(const YPresetManager& manager) {
  YString name = Text("Presets_");
  name.Append(manager.GetKind());
  return name;
}

YPanel* AddColumn(YControl& parent, YLayout& line, const char* name) {
  auto* column = new YPanel(&parent, Text(name), false);
  // The tree and the list inside take part in the window's state.
  column->SetFlag(flags::kEnableSaveState, true);
  column->SetFlag(flags::kSaveSubControlState, true);
  column->SetLayoutRatio(100, 100);
  line.AddControl(*column);
  new YLineLayout(column, YLineLayout::kVertical);
  return column;
}

YPanel* AddButtonRow(YControl& column) {
  auto* row = new YPanel(&column, Text("Buttons"), false);
  row->SetLayoutRatio(100, 0);
  new YLineLayout(row, YLineLayout::kHorizontal);
  column.GetLayouts().back()->AddControl(*row);
  return row;
}

}  // namespace

// The preset list: a double click recalls; rows are dragged out as "preset". A drag over the
// tree moved the tree's selection: its end gives the listed folder back and lists again.
class YPresetsWindow::PresetList final : public YListBox {
 public:
  PresetList(YControl* parent, YPresetsWindow& window) : YListBox(parent, Text("listbox")), window(window) {
    SetFlagByte(std::uint8_t(GetFlagByte() | kDragText));
    SetText(Text("preset"));
  }
  bool OnItemDoubleClick(std::int32_t) override { return window.LoadSelected(); }
  // A drag over the list itself moves the dragged row while moving is allowed.
  std::int32_t OnDragOver(YControl* source, const YString& data, YPoint point) override {
    if (source != this || (GetFlagByte() & kItemsMovable) == 0) return YListBox::OnDragOver(source, data, point);
    if (moving == nullptr) moving = window.GetSelectedPreset();
    DragMoveTo(ItemAtPoint(point));
    return 1;
  }
  std::int32_t AcceptDrop(YControl* source, const YString& data, YPoint point) override {
    return source == this && moving != nullptr ? 1 : YListBox::AcceptDrop(source, data, point);
  }
  void OnDragFinished(YControl* target, const YString& data, YPoint point, bool accepted) override {
    YXMLItem* moved = std::exchange(moving, nullptr);
    const std::int32_t row = GetSelectedRow();
    YListBox::OnDragFinished(target, data, point, accepted);
    if (moved != nullptr && target == this && accepted && row >= 0) window.MoveDraggedPreset(*moved, row);
    YTreeItem* listed = window.GetListedFolder();
    if (listed != nullptr && listed != window.tree->GetSelectedItem()) window.tree->SetCurrentItem(listed);
    window.Actualise();
  }

 private:
  YPresetsWindow& window;
  // The preset of the row a drag within the list moves, null otherwise.
  YXMLItem* moving = nullptr;
};

YPresetsWindow::YPresetsWindow(YPresetManager& manager, YControl* parent)
    : YControl(YDesktop::WindowContextOf(parent), WindowName(manager)), manager(manager) {
  // The folders first: a collection that cannot be shown leaves no window behind.
  manager.LoadPresets();
  YXMLItem& collection = manager.GetCollection();
  auto root = std::make_unique<YTreeItem>(YString(), nullptr, YTreeItem::kFolderFlags);
  AddFolderTreeItems(*root, collection);
  const YXMLItem* first = FirstPreset(collection);
  namedPresets = first != nullptr && first->GetAttributes().Find(YHashedName("name")) != nullptr;
  autoOpen = collection.CountSubItems(Text("Directory")) >= kAutoOpenFolders ? 1 : 0;

  YControl* ownerWindow = parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr;
  CreateTopLevelWindow(ownerWindow, manager.GetTitle(), false, {}, {}, false);
  // The window's file keeps the tree's folders and the list's row, not the window's place.
  SetFlag(flags::kAutoSaveState, true);
  SetFlag(flags::kSaveSubControlState, true);
  SetHelpText(Text("<name>Preset management window</name> provides management for your presets."));

  AddCloseButton();
  if (namedPresets) {
    new YSideLayout(this, YSideLayout::kBottom);
    auto* searchRow = new YPanel(this, Text("SearchRow"), false);
    searchRow->SetLayoutRatio(100, 0);
    GetLayouts().back()->AddControl(*searchRow);
    // Label, field and "Clear" on one line.
    new YLineLayout(searchRow, YLineLayout::kHorizontal);
    search = new YEdit(searchRow, Text("Search"), YString(), false);
    search->SetMinimalClientSize({kListWidth, 0});
    search->SetHelpText(
        Text("<name>Search</name> filters the list of available presets to those containing the keywords in name or "
             "information."));
    AddLabelledControl(*searchRow, Text("Search"), *search);
    search->Events().Changed.AddHandler(this, &YPresetsWindow::Actualise);
    auto* clear = new YButton(searchRow, Text("Clear"), YCaptionRef("Clear", YCaption::kSingleLineCentred), this,
                              &YPresetsWindow::OnPresetButton);
    clear->SetHelpText(Text("<name>Clear</name> button deletes all text in the search field."));
    searchRow->GetLayouts().back()->AddControl(*clear);
    clearSearch = clear;

    new YSideLayout(this, YSideLayout::kBottom);
    info = new YEdit(this, Text("info"), YString(), false);
    info->SetMultiLine(true);
    info->SetReadOnly(true);
    info->SetCaption(Text("Preset information"), style::kCaptionSmall);
    info->SetMinimalClientSize({0, kInfoHeight});
    info->SetLayoutRatio(100, 100);
    info->SetHelpText(
        Text("<name>Preset information</name> field contains optional information about the preset, which you can "
             "edit when creating or renaming the preset."));
    GetLayouts().back()->AddControl(*info);
  }

  auto* line = new YLineLayout(this, YLineLayout::kHorizontal);
  YPanel* folders = AddColumn(*this, *line, "FolderColumn");
  tree = new YPresetFolderTree(folders, Text("tree"), this);
  tree->SetCaption(Text("Folders"), style::kCaptionSmall);
  tree->SetFlag(flags::kEnableSaveState, true);
  tree->SetLayoutRatio(100, 100);
  tree->SetMinimalClientSize({kListWidth, 0});
  tree->SetHelpText(
      Text("<name>Folders tree</name> lets you organize your presets into any number of folders. Use the buttons at "
           "the bottom of the window to create, rename or delete sub-folders. Note that these are not actual files & "
           "folders on disk, but are records in the preset database."));
  folders->GetLayouts().back()->AddControl(*tree);
  struct FolderButton {
    const char* id;
    const char* caption;
    const char* help;
    YControl** held;
    bool designerOnly = false;
  };
  const auto addButtons = [&](YPanel& row, std::initializer_list<FolderButton> buttons) {
    for (const FolderButton& made : buttons) {
      if (made.designerOnly && !IsDesignerMode()) continue;
      auto* button = new YButton(&row, Text(made.id), YCaptionRef(made.caption, YCaption::kSingleLineCentred), this,
                                 &YPresetsWindow::OnFolderButton);
      button->SetHelpText(Text(made.help));
      row.GetLayouts().back()->AddControl(*button);
      *made.held = button;
    }
  };
  addButtons(*AddButtonRow(*folders),
             {FolderButton{"add", "Add", "<name>Add</name> button creates a new folder in the tree", &folderAdd},
              FolderButton{"rename", "Rename", "<name>Rename</name> button lets you rename the selected folder.",
                           &folderRename},
              FolderButton{"delete", "Delete",
                           "<name>Delete</name> button deletes the folder including all the presets and subfolders "
                           "in it.",
                           &folderDelete}});
  addButtons(*AddButtonRow(*folders),
             {FolderButton{"export", "Export",
                           "<name><img icon=export> Export</name> button lets you export the selected folder "
                           "including all presets and sub-folders into a file, which you can then transfer to any "
                           "computer. Or just use as a back-up.",
                           &folderExport},
              FolderButton{"import", "Import",
                           "<name><img icon=import> Import</name> button lets you import a file containing presets "
                           "and sub-folders and add it to the selected folder. The importer will ask you whether to "
                           "destroy the original contents, so that the new presets replace previous ones, or to keep "
                           "both.",
                           &folderImport},
              FolderButton{"importall", "Import all",
                           "<name><img icon=import> Import all</name> button lets you import all files from the "
                           "specified directory and add them to the selected folder.",
                           &folderImportAll, true},
              FolderButton{"importall", "Authors",
                           "<name><img icon=analyse> Authors</name> displays a report of the authors creating the "
                           "presets.",
                           &folderAuthors, true}});
  tree->SetListFlags(0);
  ApplyAutoOpen();
  tree->SetRoot(root.release(), true);
  CloseTopLevelFolders();
  tree->SelectionEvent.AddHandler(this, &YPresetsWindow::Actualise);

  YPanel* presets = AddColumn(*this, *line, "PresetColumn");
  list = new PresetList(presets, *this);
  list->SetCaption(Text("Presets"), style::kCaptionSmall);
  list->SetFlag(flags::kEnableSaveState, true);
  list->SetMinimalClientSize({kListWidth, 300});
  list->SetLayoutRatio(100, 100);
  list->SetHelpText(
      Text("<name>Presets list</name> contains all presets available in the selected folder. "
           "<control>Double-click</control> on a preset or use <control>Load</control> button to load a preset. Use "
           "the buttons at the bottom of the list to perform additional changes. Please note that these are not "
           "actual files & folders on disk, but are records in the preset database."));
  presets->GetLayouts().back()->AddControl(*list);
  list->SelectionEvent.AddHandler(this, &YPresetsWindow::ShowPresetInfo);
  list->ActivationEvent.AddHandler(this, &YPresetsWindow::LoadSelected);
  YPanel* buttons = AddButtonRow(*presets);
  auto* load = new YButton(buttons, Text("load"), YCaptionRef("Load", YCaption::kSingleLineCentred), this,
                           &YPresetsWindow::LoadSelected);
  load->SetHelpText(
      Text("<name>Load</name> button loads the specified preset. Please note that you can do the same thing by "
           "double-clicking the preset itself or pressing the Enter key."));
  buttons->GetLayouts().back()->AddControl(*load);
  presetButtons.push_back(load);
  const bool designer = IsDesignerMode();
  struct PresetButton {
    const char* id;
    YCaptionRef caption;
    const char* help;
    YControl** held;
    bool exists;
    // Enabled only while the list has rows.
    bool needsRows;
  };
  const auto plain = [](const char* caption) { return YCaptionRef(caption, YCaption::kSingleLineCentred); };
  for (const PresetButton& made :
       {PresetButton{"add", plain("Add"), "<name>Add</name> button creates a new preset using the current settings.",
                     &presetAdd, true, false},
        PresetButton{"add", YCaption::FromTextAndIcon("Random", Icon("add"), YCaption::kIconLeft),
                     "<name><img icon=add> Add</name> button saves a new preset with a random name.", &presetRandomAdd,
                     designer, false},
        PresetButton{"randomrename", YCaption::FromTextAndIcon("Random", Icon("pencil"), YCaption::kIconLeft),
                     "<name><img icon=pencil> Random rename</name> button changes the name of the preset to a random "
                     "name.",
                     &presetRandomRename, designer && namedPresets, false},
        PresetButton{"rename", plain("Rename"), "<name>Rename</name> button lets you rename the selected preset.",
                     &presetRename, namedPresets, true},
        PresetButton{"replace", plain("Replace"),
                     "<name><img icon=replace> Replace</name> button replaces the selected preset by one with current "
                     "settings.",
                     &presetReplace, true, true},
        PresetButton{"delete", plain("Delete"), "<name>Delete</name> button deletes the selected preset.",
                     &presetDelete, true, true},
        PresetButton{"sort", plain("Sort"),
                     "<name><img icon=rotate> Sort</name> button sorts the presets by name. Please note that this "
                     "change is permanent.",
                     &presetSort, designer && namedPresets, false}}) {
    if (!made.exists) continue;
    auto* button = new YButton(buttons, Text(made.id), made.caption, this, &YPresetsWindow::OnPresetButton);
    button->SetHelpText(Text(made.help));
    buttons->GetLayouts().back()->AddControl(*button);
    if (made.needsRows) presetButtons.push_back(button);
    *made.held = button;
  }
  // No presets travel to or from a server: both buttons show the collection as it is.
  YPanel* exchange = AddButtonRow(*presets);
  for (const auto& [caption, help, held] :
       {std::tuple{"Submit preset",
                   "<name><img icon=network> Submit preset</name> button submits the selected preset to the online "
                   "exchange servers and retrieves all the presets currently in the database. This feature serves as "
                   "an online database of presets available for all the user community. Please do not submit garbage "
                   "presets.",
                   &presetSubmit},
        std::tuple{"Download presets",
                   "<name><img icon=network> Download presets</name> button retrieves all the presets currently in the "
                   "database. This feature serves as an online database of presets available for all the user "
                   "community. Please consider participating by submitting your presets as well.",
                   &presetDownload}}) {
    auto* button = new YButton(exchange, Text("OnlinePresetExchange"), plain(caption), this,
                               &YPresetsWindow::OnPresetButton);
    button->SetHelpText(Text(help));
    exchange->GetLayouts().back()->AddControl(*button);
    *held = button;
  }
  presetButtons.push_back(presetSubmit);
  AttachHeaders();
  // The current preset's folder and row, also after a state restore.
  YPresetList all;
  CollectPresetItems(collection, all, false);
  const std::int32_t current = FindPresetByID(collection, all, manager.GetCurrentPreset().presetID);
  if (current >= 0) {
    pendingPreset = all[std::size_t(current)];
    SelectPreset(*pendingPreset);
  } else {
    Actualise();
  }
}

void YPresetsWindow::LoadState(YXMLItem& node) {
  list->SetFlag(flags::kEnableSaveState, false);
  YControl::LoadState(node);
  list->SetFlag(flags::kEnableSaveState, true);
  Actualise();
  tree->SetFlag(flags::kEnableSaveState, false);
  YControl::LoadState(node);
  tree->SetFlag(flags::kEnableSaveState, true);
  if (YXMLItem* pending = std::exchange(pendingPreset, nullptr)) SelectPreset(*pending);
}

void YPresetsWindow::SelectPreset(YXMLItem& preset) {
  YXMLItem* folder = preset.GetParent();
  while (folder != nullptr && folder->GetName().CompareNoCase(Text("Directory")) != 0) folder = folder->GetParent();
  if (folder == nullptr) folder = &manager.GetCollection();
  YTreeItem* item = YTreeItem::FindFolderItem(*tree->GetRootItem(), folder);
  if (item == nullptr) item = tree->GetRootItem();
  if (item != tree->GetSelectedItem()) tree->SetCurrentItem(item);
  tree->ScrollToItem(item);
  Actualise();
  const YListModel* rows = list->GetItemSource();
  for (std::int32_t row = 0; rows != nullptr && row < rows->GetItemCount(); ++row) {
    if (static_cast<PresetRowItem*>(rows->GetItem(row))->preset != &preset) continue;
    list->SetSelectedRow(row, false);
    ShowPresetInfo();
    break;
  }
}

template <class Handler>
YButtonInfo* YPresetsWindow::AttachHeader(YControl& on, const char* id, const YCaptionRef& caption, const char* help,
                                          Handler handler, std::uint8_t* state) {
  std::unique_ptr<YButtonInfo> info = MakeButtonInfo(Text(id), caption, state != nullptr, state);
  if (help != nullptr) info->helpText = Text(help);
  if (handler != nullptr) info->Used.AddHandler(this, handler);
  YButtonInfo* made = info.get();
  on.AttachObject(std::move(info));
  return made;
}

void YPresetsWindow::AttachHeaders() {
  for (const auto& [id, caption, help, handler] :
       {std::tuple{"Backup", "Backup",
                   "<name>Backup</name> button lets you backup presets for all Vantorel software into a single file, "
                   "so you can transfer it to a different machine and restore the presets there for example.",
                   &YPresetsWindow::OnBackup},
        std::tuple{"Restore", "Restore from backup",
                   "<name>Restore from backup</name> button lets you restore presets for all Vantorel software from a "
                   "single file created by the <reference>Backup</reference> button.",
                   &YPresetsWindow::OnRestore}}) {
    AttachHeader(*this, id, YCaptionRef(caption, YCaption::kSingleLineCentred), help, handler);
  }

  // The switch applies to the tree at once; the list keeps its rows until the next refresh.
  AttachHeader(*tree, "AutoOpen", YCaptionRef("Auto-open", YCaption::kSingleLineCentred),
               "<name>Auto-open</name> switch makes the tree automatically open selected items, so that all "
               "sub-folders are visible, whenever you select one. This makes it easier to browse through large "
               "structures containing many folders. The switch also makes the browser show all presets available in "
               "the selected folder including all sub-folders (except when you select the root folder).",
               &YPresetsWindow::ApplyAutoOpen, &autoOpen);
  AttachHeader(*tree, "OpenAll", YCaptionRef("Open all", YCaption::kSingleLineCentred),
               "<name>Open all</name> button expands the whole tree, so you can see all of the folders. This may be "
               "handy when editing large preset structures.",
               &YPresetsWindow::OpenAllFolders);
  AttachHeader(*tree, "CloseAll", YCaptionRef("Close all", YCaption::kSingleLineCentred),
               "<name>Close all</name> button collapses the whole tree except for the root folder. This may be handy "
               "when editing large preset structures.",
               &YPresetsWindow::CloseAllFolders);

  if (namedPresets) {
    AttachHeader(*list, "Favourite", IconCaption("heartfull"),
                 "<name><img icon=heartfull> Favourite</name> button toggles the 'favourite' indicator for the "
                 "selected preset.",
                 &YPresetsWindow::ToggleFavourite);
    AttachHeader(*list, "ShowFavourite", YCaption::FromTextAndIcon("Show", Icon("heartfull"), YCaption::kIconLeft),
                 "<name><img icon=heartfull> Show</name> button shows only the favourite presets and hides the "
                 "others.",
                 &YPresetsWindow::Actualise, &showFavourites);
    // Each switch is followed by a small gap.
    AttachHeader(*list, "Sort", YCaptionRef("Sort", YCaption::kSingleLineCentred),
                 "<name><img icon=rotate> Sort</name> button shows the presets sorted alphabetically.",
                 &YPresetsWindow::Actualise, &showSorted)
        ->styleFlags |= YButtonInfo::kSpacerBefore;
  }
  YButtonInfo* random = AttachHeader(
      *list, "RandomPreset", IconCaption("randomize"),
      "<name><img icon=randomize> Random</name> button selects and loads a random preset from the current folder. "
      "This way you can quickly browse the presets in the folder in a completely random order.",
      &YPresetsWindow::SelectRandom);
  if (namedPresets) random->styleFlags |= YButtonInfo::kSpacerBefore;
  AttachHeader(*list, "Previous", IconCaption("lefttriangle"),
               "<name><img icon=lefttriangle> Previous</name> button selects and loads the previous preset from the "
               "current folder.",
               &YPresetsWindow::OnPrevious);
  AttachHeader(*list, "Next", IconCaption("righttriangle"),
               "<name><img icon=righttriangle> Next</name> button selects and loads the next preset from the current "
               "folder.",
               &YPresetsWindow::OnNext);
  if (info != nullptr)
    AttachHeader(*info, "Edit", YCaptionRef("Edit", YCaption::kSingleLineCentred), nullptr,
                 &YPresetsWindow::EditInformation);
}

void YPresetsWindow::ApplyAutoOpen() {
  tree->SetTreeFlags(std::uint8_t(autoOpen != 0 ? tree->GetTreeFlags() | YTreeControl::kOpenOnClick
                                                : tree->GetTreeFlags() & ~YTreeControl::kOpenOnClick));
}

void YPresetsWindow::CloseTopLevelFolders() {
  if (autoOpen == 0) return;
  YTreeItem* rootItem = tree->GetRootItem();
  for (std::int32_t i = 0; i < rootItem->GetChildCount(); ++i) rootItem->GetChild(i)->SetOpen(false);
  tree->Actualise();
}

void YPresetsWindow::OpenAllFolders() { tree->SetBranchOpen(tree->GetRootItem(), true, true); }

void YPresetsWindow::CloseAllFolders() {
  YTreeItem* rootItem = tree->GetRootItem();
  tree->SetBranchOpen(rootItem, false, true);
  rootItem->SetOpen(true);
  tree->Actualise();
}

std::int32_t YPresetsWindow::OnPrevious(YControlEventArgs&) {
  StepSelection(-1);
  return 0;
}

std::int32_t YPresetsWindow::OnNext(YControlEventArgs&) {
  StepSelection(1);
  return 0;
}

YPresetsWindow::~YPresetsWindow() = default;

YListBox& YPresetsWindow::GetList() const { return *list; }

bool YPresetsWindow::IsOpenOnScreen() const {
  const YSize shown = GetSize();
  return shown.width > 0 && shown.height > 0 && IsVisibleInTree();
}

void YPresetsWindow::Retire() { HideWindow(); }

void YPresetsWindow::CollectionReloaded() {
  try {
    RebuildFolderTree();
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
}

void YPresetsWindow::UpdatePlacement() {
  YControl::UpdatePlacement();
  Actualise();
}

void YPresetsWindow::Actualise() {
  Invalidate();
  const std::int32_t selected = list->GetSelectedRow();
  ApplyAutoOpen();
  YTreeItem* root = tree->GetRootItem();
  listedFolder = tree->GetSelectedItem();
  YTreeItem* folder = listedFolder;
  if (folder == nullptr) {
    folder = root;
    tree->SetCurrentItem(root);
  }
  YSearchWordList words;
  const bool searching = search != nullptr && !search->GetText().IsEmpty();
  if (searching) ParseSearchText(search->GetText(), words);
  // The captions' counting finds the matching presets of the whole tree once; the listing reuses them.
  std::unordered_set<const YXMLItem*> matching;
  UpdateFolderCaptions(*root, searching ? &words : nullptr, &matching);

  std::vector<YXMLItem*> listing;
  const bool subtree = (autoOpen && folder != root) || searching;
  if (YXMLItem* items = folder->GetCollectionItem()) CollectListing(*items, subtree, listing);
  YPresetListingOptions options;
  options.namedPresets = namedPresets;
  options.showFavourites = showFavourites != 0;
  options.autoOpen = autoOpen != 0;
  options.showSorted = showSorted != 0;
  options.words = searching ? &words : nullptr;
  options.matching = searching ? &matching : nullptr;
  std::vector<YPresetRow> rows;
  const std::int32_t repaired = AddPresetRows(listing, options, manager.GetOwner(), rows);
  if (repaired > 0) manager.SavePresets();

  auto* model = new YItemArrayModel(true);
  for (const YPresetRow& row : rows) model->Append(new PresetRowItem(row));
  list->SetItemSource(model, true);
  if (selected >= 0 && !rows.empty()) list->SetSelectedRow(std::min<std::int32_t>(selected, std::int32_t(rows.size()) - 1), false);
  // Row positions stand for collection positions only in a folder's own presets as they stand.
  const bool hasSubFolders = subtree && folder->GetCollectionItem() != nullptr &&
                             folder->GetCollectionItem()->FindSubItem(Text("Directory")) != nullptr;
  const bool movable = !hasSubFolders && !searching && showFavourites == 0 && showSorted == 0;
  list->SetFlagByte(std::uint8_t(movable ? list->GetFlagByte() | YListBox::kItemsMovable
                                         : list->GetFlagByte() & ~YListBox::kItemsMovable));
  list->Actualise();
  tree->Actualise();
  for (YControl* button : presetButtons) button->SetEnabled(!rows.empty());
  if (presetSort != nullptr) presetSort->SetEnabled(!rows.empty() && !hasSubFolders);
  const bool inFolder = folder != root;
  const bool exchange = inFolder && folder->GetName().CompareNoCase(Text("ONLINE EXCHANGE")) == 0;
  folderAdd->SetEnabled(!exchange);
  folderRename->SetEnabled(inFolder);
  folderDelete->SetEnabled(inFolder);
  ShowPresetInfo();
}

void YPresetsWindow::RebuildFolderTree() {
  auto root = std::make_unique<YTreeItem>(YString(), nullptr, YTreeItem::kFolderFlags);
  AddFolderTreeItems(*root, manager.GetCollection());
  YTreeItem* rootItem = root.release();
  tree->SetRoot(rootItem, true);
  CloseTopLevelFolders();
  listedFolder = nullptr;
  // Folder items and, after a reload, collection items are new.
  pendingPreset = nullptr;
  tree->Actualise();
  Actualise();
}

template <class Action>
void YPresetsWindow::Recover(Action&& action) {
  try {
    action();
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
    try {
      manager.ReloadPresets();
      RebuildFolderTree();
    } catch (const YException& again) {
      // A file that cannot be read either: the tree shows what the collection holds.
      ShowErrorBox(this, again.GetMessage());
    }
  }
}

template <class Action>
void YPresetsWindow::RunFolderAction(Action&& action) {
  YTreeItem* selected = tree->GetSelectedItem();
  if (selected == nullptr) return;
  Recover([&] {
    YTreeItem* select = action(*selected);
    if (select != nullptr && select != tree->GetSelectedItem()) tree->SetCurrentItem(select);
    tree->Actualise();
    Actualise();
  });
}

void YPresetsWindow::CreateFolder() {
  RunFolderAction([this](YTreeItem& parent) -> YTreeItem* {
    YString name = Text("New folder ");
    if (!ShowEditDialog(this, Text("Enter the name of the new folder"), name, true, nullptr, false)) return nullptr;
    return AddPresetFolder(manager, parent, name);
  });
}

void YPresetsWindow::RenameFolder() {
  RunFolderAction([this](YTreeItem& folder) -> YTreeItem* {
    if (folder.GetParent() == nullptr) return nullptr;
    YString name = folder.GetName();
    if (!ShowEditDialog(this, Text("Enter the new name of the folder"), name, true, nullptr, false)) return nullptr;
    RenamePresetFolder(manager, folder, name);
    return nullptr;
  });
}

void YPresetsWindow::DeleteFolder() {
  RunFolderAction([this](YTreeItem& folder) -> YTreeItem* {
    if (folder.GetParent() == nullptr) return nullptr;
    YCaptionRef question;
    question.Edit().SetMarkupText(
        StartFormat(Text("Are you sure you want to delete the selected folder <cred>{0}</cred> including all its "
                         "presets and sub-folders?"))
            .ArgString(NameMarkup(folder.GetName()))
            .GetResult());
    if (AskQuestion(this, question) != 1) return nullptr;
    // The tree lets go of the folder before it goes.
    YTreeItem* parent = folder.GetParentFolder();
    tree->SetCurrentItem(parent);
    listedFolder = nullptr;
    pendingPreset = nullptr;
    return DeletePresetFolder(manager, folder);
  });
}

std::int32_t YPresetsWindow::OnFolderButton(YControlEventArgs& args) {
  if (args.control == folderAdd) CreateFolder();
  else if (args.control == folderRename) RenameFolder();
  else if (args.control == folderDelete) DeleteFolder();
  else if (args.control == folderExport) ExportPresetFolder(*this);
  else if (args.control == folderImport) ImportPresetFolder(*this);
  else if (args.control == folderImportAll) ImportAllPresetFiles(*this);
  else if (args.control == folderAuthors) ShowPresetAuthors(*this);
  return 0;
}

std::int32_t YPresetsWindow::OnBackup(YControlEventArgs&) {
  BackupAllPresets(*this);
  return 0;
}

std::int32_t YPresetsWindow::OnRestore(YControlEventArgs&) {
  RestoreAllPresets(*this);
  return 0;
}

std::int32_t YPresetsWindow::OnPresetButton(YControlEventArgs& args) {
  if (args.control == presetAdd) AddPreset();
  else if (args.control == presetReplace) ReplaceSelected();
  else if (args.control == presetRename) RenameSelected();
  else if (args.control == presetDelete) DeleteSelected();
  else if (args.control == clearSearch) ClearSearch();
  else if (args.control == presetRandomAdd) AddRandomPreset();
  else if (args.control == presetRandomRename) RenameSelectedAtRandom();
  else if (args.control == presetSort) SortFolder();
  else if (args.control == presetSubmit) SubmitSelected();
  else if (args.control == presetDownload) DownloadPresets();
  return 0;
}

bool YPresetsWindow::AskAboutSelected(const YXMLItem& preset, const char* verb) {
  YString text;
  if (namedPresets) {
    text = StartFormat(Text("Are you sure you want to {0} the selected preset <cred>{1}</cred> ?"))
               .ArgString(YString::Literal(verb))
               .ArgString(NameMarkup(preset.GetAttributeString(YHashedName("name"), YString())))
               .GetResult();
  } else {
    text = StartFormat(Text("Are you sure you want to {0} the selected preset?")).ArgString(YString::Literal(verb)).GetResult();
  }
  YCaptionRef question;
  question.Edit().SetMarkupText(text);
  return AskQuestion(this, question) == 1;
}

template <class Action>
void YPresetsWindow::RunOnNamedPreset(Action&& action) {
  YXMLItem* preset = GetSelectedPreset();
  if (preset == nullptr || !namedPresets) return;
  Recover([&] { action(*preset); });
}

void YPresetsWindow::ToggleFavourite() {
  RunOnNamedPreset([&](YXMLItem& preset) {
    TogglePresetFavourite(manager, preset);
    Actualise();
  });
}

void YPresetsWindow::RenameSelected() {
  RunOnNamedPreset([&](YXMLItem& preset) {
    YString name = preset.GetAttributeString(YHashedName("name"), YString());
    YString information = preset.GetAttributeString(YHashedName("info"), YString());
    if (!ShowEditDialogWithInfo(this, Text("Rename preset"), name, Text("Information"), information, true, nullptr,
                                false))
      return;
    RenamePreset(manager, preset, name, information);
    Actualise();
  });
}

void YPresetsWindow::EditInformation() {
  RunOnNamedPreset([&](YXMLItem& preset) {
    YString information = preset.GetAttributeString(YHashedName("info"), YString());
    if (!ShowEditDialogMultiLine(this, Text("Edit preset information"), information, true, nullptr, false)) return;
    SetPresetInformation(manager, preset, information);
    Actualise();
  });
}

void YPresetsWindow::AddPreset() {
  YTreeItem* folder = tree->GetSelectedItem();
  YXMLItem* into = folder != nullptr ? folder->GetCollectionItem() : nullptr;
  if (into == nullptr) return;
  Recover([&] {
    const YXMLItem* selected = GetSelectedPreset();
    const YString proposed = selected != nullptr ? selected->GetAttributeString(YHashedName("name"), YString()) : YString();
    const YListModel* rows = list->GetItemSource();
    YXMLItem* preset = into->AddSubItem(Text("preset"));
    if (!manager.StoreOwnerPreset(*preset, rows != nullptr ? rows->GetItemCount() : 0, this, false, proposed)) {
      into->RemoveSubItem(preset, false);
      return;
    }
    manager.SavePresets();
    manager.MakeCurrent(*preset);
    EndModal(2);
  });
}

void YPresetsWindow::AddRandomPreset() {
  YTreeItem* folder = tree->GetSelectedItem();
  YXMLItem* into = folder != nullptr ? folder->GetCollectionItem() : nullptr;
  if (into == nullptr) return;
  Recover([&] {
    const YListModel* rows = list->GetItemSource();
    YXMLItem* preset = into->AddSubItem(Text("preset"));
    if (!manager.StoreOwnerPreset(*preset, rows != nullptr ? rows->GetItemCount() : 0, this, true, YString())) {
      into->RemoveSubItem(preset, false);
      return;
    }
    preset->SetAttributeString(YHashedName("name"), MakeRandomPresetName());
    manager.SavePresets();
    manager.MakeCurrent(*preset);
    EndModal(2);
  });
}

void YPresetsWindow::RenameSelectedAtRandom() {
  RunOnNamedPreset([&](YXMLItem& preset) {
    RenamePreset(manager, preset, MakeRandomPresetName(), YString());
    Actualise();
  });
}

void YPresetsWindow::SortFolder() {
  YTreeItem* folder = tree->GetSelectedItem();
  YXMLItem* items = folder != nullptr ? folder->GetCollectionItem() : nullptr;
  if (items == nullptr || !namedPresets) return;
  Recover([&] {
    SortFolderByName(manager, *items);
    Actualise();
  });
}

void YPresetsWindow::SubmitSelected() {
  if (GetSelectedPreset() == nullptr) return;
  Recover([&] { RebuildFolderTree(); });
}

void YPresetsWindow::DownloadPresets() {
  Recover([&] { RebuildFolderTree(); });
}

void YPresetsWindow::ReplaceSelected() {
  YXMLItem* preset = GetSelectedPreset();
  if (preset == nullptr) return;
  Recover([&] {
    if (!AskAboutSelected(*preset, "replace")) return;
    const bool favourite = preset->GetAttributes().Find(YHashedName("Favourite")) != nullptr;
    const YString name = preset->GetAttributeString(YHashedName("name"), YString());
    const YString information = preset->GetAttributeString(YHashedName("info"), YString());
    preset->Clear();
    const YListModel* rows = list->GetItemSource();
    manager.StoreOwnerPreset(*preset, rows->GetItemCount(), this, true, YString());
    if (namedPresets) {
      preset->SetAttributeString(YHashedName("name"), name);
      preset->SetAttributeString(YHashedName("info"), information);
    }
    if (favourite) {
      YVariant one;
      one.SetInt8(1);
      preset->SetAttribute(YHashedName("Favourite"), one);
    }
    manager.SavePresets();
    manager.MakeCurrent(*preset);
    EndModal(2);
  });
}

void YPresetsWindow::DeleteSelected() {
  YXMLItem* preset = GetSelectedPreset();
  if (preset == nullptr || tree->GetSelectedItem() == nullptr) return;
  Recover([&] {
    if (!AskAboutSelected(*preset, "delete")) return;
    // The list lets go of the row before its preset goes; the row below takes its place.
    const std::int32_t row = list->GetSelectedRow();
    list->SetItemSource(new YItemArrayModel(true), true);
    if (preset == pendingPreset) pendingPreset = nullptr;
    DeletePreset(manager, *preset);
    Actualise();
    const std::int32_t count = list->GetItemSource()->GetItemCount();
    if (count > 0) list->SetSelectedRow(std::min(row, count - 1), false);
    ShowPresetInfo();
  });
}

void YPresetsWindow::MoveDraggedPreset(YXMLItem& preset, std::int32_t row) {
  const YListModel* rows = list->GetItemSource();
  const std::int32_t count = rows != nullptr ? rows->GetItemCount() : 0;
  if (row >= count || count < 2) return;
  const bool last = row == count - 1;
  const YXMLItem* anchor = static_cast<PresetRowItem*>(rows->GetItem(last ? row - 1 : row + 1))->preset;
  Recover([&] { MovePresetInFolder(manager, preset, PresetPlaceBeside(preset, *anchor, last)); });
}

bool YPresetsWindow::AreRowsMovable() const { return (list->GetFlagByte() & YListBox::kItemsMovable) != 0; }

void YPresetsWindow::MoveSelectedPreset(std::int32_t to) {
  YXMLItem* preset = GetSelectedPreset();
  if (preset == nullptr) return;
  Recover([&] {
    if (MovePresetInFolder(manager, *preset, to)) Actualise();
  });
}

void YPresetsWindow::SelectAndLoad(std::int32_t row) {
  list->SetSelectedRow(row, true);
  try {
    LoadSelected();
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
}

void YPresetsWindow::StepSelection(std::int32_t step) {
  const YListModel* rows = list->GetItemSource();
  const std::int32_t count = rows != nullptr ? rows->GetItemCount() : 0;
  if (count == 0) return;
  const std::int32_t selected = std::max<std::int32_t>(list->GetSelectedRow(), -1);
  SelectAndLoad(step < 0 ? (count + selected - 1) % count : (selected + 1) % count);
}

void YPresetsWindow::SelectRandom() {
  const YListModel* rows = list->GetItemSource();
  const std::int32_t count = rows != nullptr ? rows->GetItemCount() : 0;
  if (count == 0) return;
  SelectAndLoad(std::int32_t(NextSharedRandom() % std::uint32_t(count)));
}

void YPresetsWindow::ClearSearch() {
  if (search != nullptr) search->SetText(YString());
  Actualise();
}

YXMLItem* YPresetsWindow::GetSelectedPreset() const {
  const std::int32_t row = list->GetSelectedRow();
  if (row < 0 || list->GetItemSource() == nullptr) return nullptr;
  return static_cast<PresetRowItem*>(list->GetItemSource()->GetItem(row))->preset;
}

bool YPresetsWindow::LoadSelected() {
  YXMLItem* preset = GetSelectedPreset();
  if (preset == nullptr) return false;
  const bool recalled = manager.RecallPreset(*preset, this);
  manager.MakeCurrent(*preset);
  return recalled;
}

void YPresetsWindow::ShowPresetInfo() {
  if (info == nullptr) return;
  YXMLItem* preset = GetSelectedPreset();
  info->SetText(preset != nullptr ? preset->GetAttributeString(YHashedName("info"), YString()) : YString());
}

void YPresetsWindow::MoveSelectedPresetTo(YTreeItem& folder) { MovePresetToFolder(manager, GetSelectedPreset(), &folder); }

YPresetsWindowService::YPresetsWindowService() : previous(GetPresetsWindowMaker()) { SetPresetsWindowMaker(this); }

YPresetsWindowService::~YPresetsWindowService() { SetPresetsWindowMaker(previous); }

std::unique_ptr<YPresetsWindowLink> YPresetsWindowService::Open(YPresetManager& manager, YControl* parent) {
  auto window = std::make_unique<YPresetsWindow>(manager, parent);
  // Not as a dialog: a shown dialog takes the input of the window it belongs to, where the
  // Presets button that closes it again lies.
  window->ShowWindow();
  return window;
}
