/*
 * Settles which collection a manager works on, where its files lie and how its presets window goes
 * away. Kind and explicit file together identify the collection; paths are worked out from them at
 * each call, and a change of either drops the cached tree. A closed window waits in a list until a
 * posted event deletes it, so closing can start from the window's own code.
 */
#include "presets/manager/YPresetManager.h"

#include "foundation/events/YEventQueue.h"
#include "presets/manager/YPresetOwner.h"
#include "presets/manager/YPresetsWindowLink.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"

namespace {

// One maker for all managers, null until set and not owned here.
YPresetsWindowMaker* windowMaker = nullptr;

}  // namespace

YPresetsWindowMaker* GetPresetsWindowMaker() { return windowMaker; }
void SetPresetsWindowMaker(YPresetsWindowMaker* maker) { windowMaker = maker; }

// Without a "name" attribute the caption keeps its text; an empty name shows as "Unnamed preset".
void YPresetOwner::ReadPresetName(YXMLItem& item, YCaptionRef& caption) {
  if (item.GetAttributes().Find(YHashedName("name")) == nullptr) return;
  const YString name = item.GetAttributeString(YHashedName("name"), YString());
  caption.SetText(name.IsEmpty() ? YString::Literal("Unnamed preset") : name);
}

YPresetManager::YPresetManager()
    : exchangeAddress(YString::Literal("https://presets.tessvane.invalid/yonlinepresetexchangev11.php")),
      filterDescription(YString::Literal("XML files")),
      filterExtension(YString::Literal("xml")),
      title(YString::Literal("Presets")) {
  deleteRetiredWindows.AddHandler(this, &YPresetManager::OnRetiredWindows);
}

// The windows go first, while the manager's other members still exist for their destructors to
// use.
YPresetManager::~YPresetManager() {
  presetsWindow.reset();
  retiredWindows.clear();
}

void YPresetManager::SetKind(YPresetOwner* newOwner, const YString& newKind, YControl* newSettingsControl,
                             const YString& newCollectionFile) {
  owner = newOwner;
  settingsControl = newSettingsControl;
  // The kind names a file in the user data folder: one that would lead elsewhere binds nothing.
  const YString safeKind = newKind.IsEmpty() || IsSafeRelativeName(newKind) ? newKind : YString();
  // Owner and control are already taken at this point. From "Synth" to "SYNTH" nothing else
  // changes, not even the held spelling.
  if (SameFoldedName(safeKind, kind) && SameFoldedName(newCollectionFile, collectionFile)) return;
  collection.Clear();
  hasStamp = false;
  damageNotKept = false;
  collectionPath = YString();
  kind = safeKind;
  collectionFile = newCollectionFile;
  ClosePresetsWindow();
}

YString YPresetManager::GetCollectionFileName() const {
  if (!collectionFile.IsEmpty()) return YFile::GetFileName(collectionFile);
  YString name = kind;
  name.Append(YString::Literal(".presets"));
  return name;
}

YString YPresetManager::GetCollectionPath(bool shared) const {
  if (!collectionFile.IsEmpty()) return collectionFile;
  const YString name = GetCollectionFileName();
  if (shared) return YFile::CombinePath(YFile::GetSystemPath(kSystemPathCommonData), name);
  return YDataPaths::GetDataPath_File_User(name);
}

// No dot follows the kind: "Synth" gives "Synthpresets.xml".
YString YPresetManager::GetLegacyFileName() const {
  YString name = kind;
  name.Append(YString::Literal("presets.xml"));
  return name;
}

YString YPresetManager::GetLegacyFilePath() const {
  if (!collectionFile.IsEmpty()) return YString();
  return YDataPaths::GetDataPath_File_User(GetLegacyFileName());
}

// Deletes a window still held at once, without Retire or the queue.
void YPresetManager::SetPresetsWindow(std::unique_ptr<YPresetsWindowLink> window) { presetsWindow = std::move(window); }

// The move leaves presetsWindow null, so a second close does nothing and a new window can be set
// before the old one is deleted.
void YPresetManager::ClosePresetsWindow() {
  if (presetsWindow == nullptr) return;
  presetsWindow->Retire();
  retiredWindows.push_back(std::move(presetsWindow));
  YControlEventArgs args;
  deleteRetiredWindows.Post(&GlobalEventQueue(), args);
}

std::int32_t YPresetManager::OnRetiredWindows(YControlEventArgs&) {
  // A window's destructor may close another one: take the list first.
  std::vector<std::unique_ptr<YPresetsWindowLink>> gone;
  // The windows die with gone on return; one closed meanwhile lands in the emptied member and
  // posts its own event.
  gone.swap(retiredWindows);
  return 0;
}
