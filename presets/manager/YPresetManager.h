#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "gui/controls/base/YControlEvents.h"
#include "presets/manager/PresetItems.h"
#include "storage/tree/YXMLItem.h"

class YButtonInfo;
class YPresetManager;
class YPresetsButtonInfo;
struct YPresetsButtonEventArgs;
class YControl;
class YPresetOwner;
class YPresetsWindowLink;
struct YStoreContext;

// Name and preset ID of the preset recalled last; both empty until then.
struct YCurrentPreset {
  YString name;
  YString presetID;
};

// The record of the manager's own events.
struct YPresetManagerEventArgs : YEventRecord {
  YPresetManager* manager = nullptr;
};

// The presets of one kind for one owner (an editor, the style settings, the tuner settings): one
// collection file per kind in the user data folder, held in memory until the file changes on
// disk, packed, and saved after every change; presets are stored, recalled, stepped through and
// drawn at random, and settings travel through the clipboard. The manager never looks inside a
// preset: its owner writes and reads them.
//
// A manager is bound once it has a kind or a collection file; an unbound one refuses every
// operation without touching a file. GUI thread only.
class YPresetManager : public YTrackedObject {
 public:
  YPresetManager();
  ~YPresetManager() override;
  YPresetManager(const YPresetManager&) = delete;
  YPresetManager& operator=(const YPresetManager&) = delete;

  // Takes the owner and control. A kind or file other than the held ones (accents and case
  // folded) empties the cached collection and closes the presets window. A kind that is no safe
  // file stem (a separator, "..", U+0000) leaves the manager without a kind.
  void SetKind(YPresetOwner* owner, const YString& kind, YControl* settingsControl, const YString& collectionFile);
  bool IsBound() const { return !kind.IsEmpty() || !collectionFile.IsEmpty(); }
  const YString& GetKind() const { return kind; }
  YPresetOwner* GetOwner() const { return owner; }
  YControl* GetSettingsControl() const { return settingsControl; }

  // The collection file's name: that of the explicit file, else the kind and ".presets".
  YString GetCollectionFileName() const;
  // The explicit file; else the collection file name in the user data folder, or with shared in
  // the shared data folder.
  YString GetCollectionPath(bool shared) const;
  // The kind and "presets.xml": where earlier versions kept the collection.
  YString GetLegacyFileName() const;
  // Empty with an explicit file.
  YString GetLegacyFilePath() const;

  // The collection file (PresetManagerFiles.cpp).
  // Brings the cached collection up to date with its file: re-read when the tree is empty or the
  // file's size or time changed, packed and rewritten when it held unpacked presets. Without the
  // file: the legacy file, then the shared one. A damaged file is kept as "<name>.damaged".
  void LoadPresets();
  // Re-reads the file without the cache test and without fallbacks. Both tell an open presets
  // window when they read the file anew.
  void ReloadPresets();
  // Packs the collection and writes it to its file; false when unbound.
  bool SavePresets();
  bool UpdateFileStamp();
  YXMLItem& GetCollection() { return collection; }
  const YString& GetLoadedPath() const { return collectionPath; }

  // Storing and recalling (PresetManagerRecall.cpp).
  bool RecallPreset(YXMLItem& item, YControl* parent);
  // step -1: the previous preset, +1 the next, wrapping around.
  bool StepPreset(YControl* parent, std::int32_t step);
  bool RandomPreset(YControl* parent);
  // The settings of the index-th preset directly below the root; "Preset hasn't been found."
  void UnpackTopLevelPreset(std::int32_t index, YXMLItem& tree);
  // Asks for a name and stores the owner's settings as a new last preset of the root; false when
  // refused.
  bool StoreNewPreset(YControl* parent);
  // Designer tools.
  bool ReplaceCurrentPreset(YControl* parent);
  // The owner's store with the header request in force; false when refused.
  bool StoreOwnerPreset(YXMLItem& item, std::int32_t count, YControl* parent, bool quiet, const YString& name);
  // The collection's preset becomes the current one (its ID among the presets stepping lists) and
  // the presets bar shows it.
  void MakeCurrent(const YXMLItem& item);
  void CreatePreset(YControl* parent, const YString& name, bool save);
  // The current preset record of an owner's settings: "CurrentPresetID" (and the older
  // "CurrentPresetName").
  static void StoreCurrentPreset(YCurrentPreset& record, const YStoreContext& context);
  YCurrentPreset& GetCurrentPreset() { return *currentPreset; }
  // Points the manager at a record its owner keeps; null points it back at its own.
  void SetCurrentPresetRecord(YCurrentPreset* record) { currentPreset = record != nullptr ? record : &ownCurrentPreset; }

  // Clipboard and buttons (PresetManagerClipboard.cpp).
  bool ClipboardCopy(YControl* parent);
  bool ClipboardPaste(YControl* parent);
  YButtonInfo* AddRandomButton(YControl& window);

  // The presets bar (PresetManagerBar.cpp).
  // Attaches the Presets button (with showName the current preset's name beside its icon),
  // "Previous", "Next", "Random" and, with the designer switch and the name shown, "Save" and
  // "Create" to the window; the window owns them.
  YPresetsButtonInfo* AddPresetsBar(YControl& window, bool showName);
  // Attaches "Copy" and "Paste".
  void AddCopyPasteButtons(YControl& window);
  YButtonInfo* GetPresetsButton() const { return presetsButton; }
  // The Presets button's press: with Ctrl a random preset, else the presets window.
  bool OnPresetsClicked(YControl* pressed);
  // Closes a presets window that is shown, else opens a new one (the hidden one goes).
  bool TogglePresetsWindow(YControl* parent);
  // New settings from chance merges of presets: those of the "Randomizer" folder, or (on half of
  // the draws, or without it) of "Randomizer Multi", else of the whole collection; a folder's
  // weighted sub-folders ("Probability", 100 when absent) choose between groups, and its
  // "Merge", "Iterations" and "AllowPostProcessing" steer the merges and the owner's PresetHook.
  // With fewer than two presets nothing loads. 0 when the owner refused the settings, else the
  // number of presets found (squared from "Randomizer Multi"). The name of the current preset is
  // cleared and randomizerApplied fires either way.
  std::int32_t Randomize();
  // Randomize, true unless it answered 0.
  bool RunRandomizer();
  void UpdatePresetsBar();
  const std::vector<YButtonInfo*>& GetBarButtons() const { return barButtons; }

  YPresetsWindowLink* GetPresetsWindow() const { return presetsWindow.get(); }
  void SetPresetsWindow(std::unique_ptr<YPresetsWindowLink> window);
  // The window hides at once and is deleted from the GUI queue (or with the manager).
  void ClosePresetsWindow();

  const YString& GetTitle() const { return title; }
  const YString& GetExchangeAddress() const { return exchangeAddress; }
  const YString& GetFilterDescription() const { return filterDescription; }
  const YString& GetFilterExtension() const { return filterExtension; }
  bool GetShowName() const { return showName != 0; }
  void SetShowName(bool show) { showName = show ? 1 : 0; }

  // Fired after a preset or pasted settings were applied: the record's control is the settings
  // control.
  YEventOf<YControlEventArgs> presetApplied;
  // Fired after the randomizer changed the settings.
  YEventOf<YPresetManagerEventArgs> randomizerApplied;
  // Fired after the random preset was recalled.
  YEventOf<YPresetManagerEventArgs> randomPresetDrawn;

 private:
  std::int32_t OnRandomButton(YControlEventArgs& args);
  std::int32_t OnPresetsButtonDestroyed(YPresetsButtonEventArgs& args);
  std::int32_t OnPresetsPressed(YControlEventArgs& args);
  std::int32_t OnPreviousPressed(YControlEventArgs& args);
  std::int32_t OnNextPressed(YControlEventArgs& args);
  std::int32_t OnRandomPressed(YControlEventArgs& args);
  std::int32_t OnSavePressed(YControlEventArgs& args);
  std::int32_t OnCreatePressed(YControlEventArgs& args);
  std::int32_t OnCopyPressed(YControlEventArgs& args);
  std::int32_t OnPastePressed(YControlEventArgs& args);
  // A bar button appended to the bar-button list and attached to the window.
  YButtonInfo* AddBarButton(YControl& window, const char* id, std::uint32_t icon, std::uint8_t order,
                            const char* help, std::int32_t (YPresetManager::*handler)(YControlEventArgs&));
  std::int32_t OnRetiredWindows(YControlEventArgs&);
  // Loads the collection and lists its presets; false when unbound or there are none.
  bool LoadPresetList(YPresetList& list, bool skipRandomizer);
  // The preset-applied event and the relayout of the settings control.
  void AnnounceApplied();
  // Recalls the list entry and makes it the current preset.
  void RecallAsCurrent(const YPresetList& list, std::int32_t position, YControl* parent);
  // Copies a damaged collection file aside once per version of it, and says so.
  void KeepDamagedCopy(const YString& path);
  // Reads, packs and (when it packed anything) rewrites the file; a damaged one is kept aside
  // and raises.
  void ReadCollectionFile(const YString& path);
  // Without the user's file: the legacy file, else the shared one.
  void ReadFallbackFile();
  // The root is named after the kind: the kind and "presets".
  void NameCollectionRoot();

  YString kind;
  YString collectionFile;
  YPresetOwner* owner = nullptr;
  YControl* settingsControl = nullptr;
  YString exchangeAddress;
  YButtonInfo* presetsButton = nullptr;
  std::vector<YButtonInfo*> barButtons;
  std::uint8_t showName = 1;
  YString filterDescription;
  YString filterExtension;
  YCurrentPreset ownCurrentPreset;
  YCurrentPreset* currentPreset = &ownCurrentPreset;
  YXMLItem collection;
  YString collectionPath;
  // The file as the tree last matched it.
  std::int64_t stampSize = 0;
  std::int64_t stampTime = 0;
  bool hasStamp = false;
  // The damaged file last copied aside, so that an unchanged damaged file is copied only once.
  YString damagedPath;
  std::int64_t damagedSize = -1;
  std::int64_t damagedTime = 0;
  // A damaged file whose copy failed: saving tries the copy again first and fails with it.
  bool damageNotKept = false;
  std::unique_ptr<YPresetsWindowLink> presetsWindow;
  // Closed windows until the GUI queue deletes them.
  std::vector<std::unique_ptr<YPresetsWindowLink>> retiredWindows;
  YEventOf<YControlEventArgs> deleteRetiredWindows;
  YString title;
};
