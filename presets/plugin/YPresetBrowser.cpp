/*
 * Builds the preset window and turns its buttons and double clicks into file operations below one
 * root folder. The constructor resolves the root, builds the lists and fills them, folders first,
 * because the presets shown depend on the selected folder. folderNames and presetNames mirror the
 * rows, and the actions take their names from these lists rather than from the controls. Once past
 * its dialog or selection check, an action refreshes the presets from disk, whether it succeeded
 * or raised a YException that went to the error box.
 */
#include "presets/plugin/YPresetBrowser.h"

#include <functional>

#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/styles/StyleVocabulary.h"
#include "plugin/multiparameters/DefinitionSwitches.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/files/YFile.h"

namespace {

// A list whose double click runs a handler.
class PresetList final : public YListBox {
 public:
  using YListBox::YListBox;
  bool OnItemDoubleClick(std::int32_t row) override {
    // The folder list is given no handler, so its double clicks end here with false.
    if (!onDoubleClick) return false;
    onDoubleClick(row);
    return true;
  }
  std::function<void(std::int32_t)> onDoubleClick;
};

// The list's items anew, one per text, unselected.
void Fill(YListBox& list, const YStringList& texts) {
  auto* model = new YItemArrayModel(true);
  for (std::int32_t i = 0; i < texts.GetCount(); ++i) {
    auto* item = new YCaptionListItem;
    item->SetHasCheckBox(false);
    item->GetSharedCaption().SetText(texts[i]);
    model->Append(item);
  }
  list.SetItemSource(model, true);
}

// The index of the first text equal to text, case and accents folded; -1 for none.
std::int32_t IndexOf(const YStringList& texts, const YString& text) {
  for (std::int32_t i = 0; i < texts.GetCount(); ++i)
    if (texts[i].GetLength() == text.GetLength() && texts[i].CompareNoCase(text) == 0) return i;
  return -1;
}

// The ID "reverb" gives "Presets for REVERB". The upper-casing works on a copy, so the ID itself
// keeps its spelling.
YString Caption(const YString& presetId) {
  if (presetId.IsEmpty()) return YString("Presets");
  YString caption("Presets for ");
  YString upper = presetId;
  upper.ToUpperAscii();
  caption.Append(upper);
  return caption;
}

YCaptionRef Question(const char* format, const YString& name) {
  return YCaptionRef(StartFormat(YString::FromLatin1(format)).ArgString(name).GetResult(), YCaption::kSingleLineCentred);
}

// A name the user typed for a file or folder: one name, nothing that leaves the preset folder.
bool IsUsableName(const YString& name) { return IsSafePresetName(name); }

}  // namespace

YPresetBrowser::YPresetBrowser(YControl* owner, const YPluginPresets& presets, const YString& presetId)
    : YControl(YDesktop::WindowContextOf(owner), YString("Presets")),
      owner(owner),
      presets(presets),
      presetId(presetId) {
  // With no owner, or with the desktop as owner, the window is created without an owner window.
  YControl* ownerWindow = owner != nullptr && !owner->IsDesktop() ? owner->GetWindow() : nullptr;
  CreateTopLevelWindow(ownerWindow, Caption(presetId), false, {}, {}, false);
  SetCaption(Caption(presetId), style::kCaptionLarge);
  SetMinimalClientSize({300, 300});
  // The spelling registered in the definition is used for the folder, as the ID passed in may
  // differ in case. An unknown ID raises here, before any list is built.
  const YString& id = presets.definition.presetIds[presets.definition.FindPresetId(presetId)];
  root = GetPresetFolder(presets.plugin, &presets.definition.definition, this, id, false);
  foldersShown = GetPresetFoldersSetting(presets.definition.definition) != 0;
  auto* line = new YLineLayout(this, YLineLayout::kHorizontal);
  // Both columns share the window's room; the presets get the larger part.
  if (foldersShown) {
    auto* column = new YPanel(this, YString("FolderColumn"), false);
    column->SetLayoutRatio(40, 100);
    line->AddControl(*column);
    folderList = AddList(*column, "Folders", true);
    folderList->SelectionEvent.AddHandler(this, &YPresetBrowser::RefreshPresets);
    newFolderButton = AddButton(*column, "New");
  }
  auto* column = new YPanel(this, YString("PresetColumn"), false);
  column->SetLayoutRatio(60, 100);
  line->AddControl(*column);
  presetList = AddList(*column, "Presets", foldersShown);
  // The cast holds because AddList creates its list as a PresetList. The row is ignored, since
  // LoadSelected reads the selection itself.
  static_cast<PresetList*>(presetList)->onDoubleClick = [this](std::int32_t) { LoadSelected(); };
  for (const char* name : {"Load", "New", "Replace", "Delete"}) AddButton(*column, name);
  AddCloseButton();
  RefreshFolders();
  RefreshPresets();
}

YPresetBrowser::~YPresetBrowser() = default;

// Stacks the list above a panel named "Buttons". AddButton finds the panel by that name, so the
// two must stay in agreement.
YListBox* YPresetBrowser::AddList(YControl& column, const char* name, bool captioned) {
  auto* layout = new YLineLayout(&column, YLineLayout::kVertical);
  auto* list = new PresetList(&column, YString::FromLatin1(name));
  if (captioned) list->SetCaption(YString::FromLatin1(name), style::kCaptionNormal);
  list->SetLayoutRatio(100, 100);
  layout->AddControl(*list);
  auto* row = new YPanel(&column, YString("Buttons"), false);
  row->SetLayoutRatio(100, 0);
  // AddButton puts its buttons into this layout, which it takes as the last one of the panel.
  new YLineLayout(row, YLineLayout::kHorizontal);
  layout->AddControl(*row);
  return list;
}

// AddList must have run for the column before, since it creates the panel that is looked up here.
// Every button shares the handler OnButton, which tells them apart by name or pointer.
YButton* YPresetBrowser::AddButton(YControl& column, const char* name) {
  YControl* row = nullptr;
  for (YControl* child : column.GetChildren())
    if (child->GetName() == YString("Buttons")) row = child;
  auto* button = new YButton(row, YString::FromLatin1(name), YCaptionRef(name, YCaption::kSingleLineCentred), this,
                             &YPresetBrowser::OnButton);
  row->GetLayouts().back()->AddControl(*button);
  return button;
}

YString YPresetBrowser::GetSelectedFolder() const {
  if (folderList == nullptr) return YString();
  const std::int32_t row = folderList->GetSelectedRow();
  // Row 0 is "Root", so row 3 stands for folderNames[2]. No selection, or a row beyond the names,
  // gives the empty path of the root as well.
  return row >= 1 && row - 1 < folderNames.GetCount() ? folderNames[row - 1] : YString();
}

void YPresetBrowser::RefreshFolders() {
  if (folderList == nullptr) return;
  YStringList listed;
  YFile::GetFileList(true, false, root, root, false, listed, nullptr, nullptr);
  // The filtered names are kept apart from the shown texts: "Root" is only in the latter, which
  // keeps each folder's index one below its row.
  folderNames.Clear();
  for (std::int32_t i = 0; i < listed.GetCount(); ++i)
    if (listed[i].GetLength() == 0 || listed[i][0] != u'@') folderNames.Add(listed[i]);
  YStringList shown;
  shown.Add(YString("Root"));
  for (std::int32_t i = 0; i < folderNames.GetCount(); ++i) shown.Add(folderNames[i]);
  Fill(*folderList, shown);
  // The current folder at index 2 selects row 3. A folder that is not listed gives -1 and so
  // selects row 0, "Root".
  const std::int32_t current = IndexOf(folderNames, presets.definition.GetCurrentPresetFolder(presetId));
  folderList->SetSelectedRow(current + 1, false);
}

void YPresetBrowser::RefreshPresets() {
  const YString folder = GetSelectedFolder();
  const YString path = folder.IsEmpty() ? root : YFile::CombinePath(root, folder);
  YFileFilterList filter;
  filter.Add("Presets", "preset");
  YStringList listed;
  YFile::GetFileList(false, true, path, path, false, listed, &filter, nullptr);
  presetNames.Clear();
  // The extension is dropped here because saving, deleting and the current preset name all work
  // with the bare name.
  for (std::int32_t i = 0; i < listed.GetCount(); ++i) presetNames.Add(YFile::GetFileNameWithoutExtension(listed[i]));
  if (owner != nullptr) owner->Invalidate();
  // Read before Fill replaces the items. The row is used again when the current preset is not in
  // the list, for example after its file was deleted, so that the selection stays near the same
  // place. SelectedPreset rejects a kept row that lies past the end of a shorter list.
  const std::int32_t kept = presetList->GetSelectedRow();
  Fill(*presetList, presetNames);
  const std::int32_t current = IndexOf(presetNames, presets.definition.GetCurrentPresetName(presetId));
  presetList->SetSelectedRow(current >= 0 ? current : kept, false);
  presetList->Invalidate();
}

// Leaves name untouched when it returns false.
bool YPresetBrowser::SelectedPreset(YString& name) const {
  const std::int32_t row = presetList->GetSelectedRow();
  if (presetNames.GetCount() == 0 || row < 0 || row >= presetNames.GetCount()) return false;
  name = presetNames[row];
  return true;
}

std::int32_t YPresetBrowser::OnButton(YControlEventArgs& args) {
  if (args.control == nullptr) return 0;
  const YString& name = args.control->GetName();
  // Both columns have a button named "New", so the folder one is recognised by its pointer before
  // the names are compared. Without the folder column the pointer is null and cannot match.
  if (args.control == newFolderButton) {
    CreateFolder();
  } else if (name == YString("Load")) {
    LoadSelected();
  } else if (name == YString("New")) {
    CreatePreset();
  } else if (name == YString("Replace")) {
    ReplaceSelected();
  } else if (name == YString("Delete")) {
    DeleteSelected();
  }
  return 0;
}

void YPresetBrowser::CreateFolder() {
  YString name;
  if (!ShowEditDialog(this, YString("Create new preset folder"), name, true, nullptr, false)) return;
  try {
    // Checked inside the try block, so that a refused name reaches the user through the same error
    // box as a failed file operation.
    if (!IsUsableName(name)) throw YException(YString("Invalid preset name."));
    YFile::CreatePath(YFile::CombinePath(root, name));
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
  // This selects the folder of the current preset again, not the one just created.
  RefreshFolders();
  RefreshPresets();
}

// The comparison with the listed names folds case, so typing "pad" while "Pad" is listed asks
// before saving. Any answer but 1 saves nothing.
void YPresetBrowser::CreatePreset() {
  YString name;
  if (!ShowEditDialog(this, YString("Create new preset"), name, true, nullptr, false)) return;
  try {
    if (!IsUsableName(name)) throw YException(YString("Invalid preset name."));
    const YString folder = GetSelectedFolder();
    // A name that is taken is replaced only when the user says so.
    if (IndexOf(presetNames, name) < 0 ||
        AskQuestion(this, Question("Are you sure you want to replace preset '{0}'?", name)) == 1) {
      SavePresetFile(presets, folder, name, presetId);
    }
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
  RefreshPresets();
}

void YPresetBrowser::LoadSelected() {
  YString name;
  if (!SelectedPreset(name)) return;
  try {
    // LoadPresetFile is given only the preset ID, so the choice has to reach it through the
    // definition: folder and name are made current first. They are not put back here when the load
    // fails.
    presets.definition.GetCurrentPresetFolder(presetId) = GetSelectedFolder();
    presets.definition.GetCurrentPresetName(presetId) = name;
    LoadPresetFile(presets, presetId);
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
  RefreshPresets();
}

void YPresetBrowser::ReplaceSelected() {
  ConfirmSelected("Are you sure you want to replace preset '{0}'?",
                  [this](const YString& name) { SavePresetFile(presets, GetSelectedFolder(), name, presetId); });
}

// The definition's current preset name is not changed here, even when it names the deleted file.
void YPresetBrowser::DeleteSelected() {
  ConfirmSelected("Are you sure you want to delete preset '{0}'?", [this](const YString& name) {
    YFile::Delete(GetPresetFilePath(presets, GetSelectedFolder(), name, presetId));
  });
}

void YPresetBrowser::ConfirmSelected(const char* question, const std::function<void(const YString&)>& action) {
  YString name;
  if (!SelectedPreset(name)) return;
  // The name was copied before the question, so the action gets exactly the preset the user was
  // asked about. Only the answer 1 runs it.
  if (AskQuestion(this, Question(question, name)) == 1) {
    try {
      action(name);
    } catch (const YException& failure) {
      ShowErrorBox(this, failure.GetMessage());
    }
  }
  RefreshPresets();
}

void TogglePresetBrowser(std::unique_ptr<YPresetBrowser>& browser, YControl& owner, const YPluginPresets& presets,
                         const YString& presetId) {
  try {
    if (browser) {
      // Visibility is read before the browser is torn down, because it decides what the call does:
      // a visible window is just closed, while a hidden or zero-sized one is replaced by a new
      // one.
      const YSize size = browser->GetSize();
      const bool visible = size.width > 0 && size.height > 0 && browser->IsVisibleInTree();
      browser->OnWindowClosed();
      browser.reset();
      if (visible) return;
    }
    browser = std::make_unique<YPresetBrowser>(&owner, presets, presetId);
    browser->ShowWindow();
  } catch (const YException& failure) {
    // When ShowWindow fails, the browser already exists. It is dropped so that the next call
    // starts without one, and the error box goes over the owner.
    browser.reset();
    ShowErrorBox(&owner, failure.GetMessage());
  }
}
