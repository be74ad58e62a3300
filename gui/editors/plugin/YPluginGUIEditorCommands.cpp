// The product editor's commands: the target words, the copy button, the settings file, documentation,
// support and the GUI switch.
#include "gui/editors/plugin/YPluginGUIEditor.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "foundation/events/YEventQueue.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YEditorPresetActions.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "gui/windows/YInputEvent.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/multiparameters/DefinitionSwitches.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/PresetStepping.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/files/YReplacingFile.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"

namespace {

// Both dialogs get the same filter, so the load dialog offers the files the save dialog wrote.
YFileChoice SettingsFileChoice(bool save) {
  YFileChoice choice;
  // One id for both dialogs: they share the remembered folder.
  choice.windowId = YString("SaveSettings");
  choice.title = YString(save ? "Save settings" : "Load settings");
  choice.filterName = YString("Settings files");
  choice.filterPattern = YString("settings");
  choice.save = save;
  return choice;
}

// A file of one line of hexadecimal digit pairs: the binary text form without the "$".
bool IsHexLine(const std::string& bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n')) --end;
  // An empty file, or one holding nothing but line ends, is not hexadecimal text, and neither is
  // an odd count of digits, as a byte takes two. "0A1F" with CR and LF is 6 bytes; end stops at 4
  // and the digits pass. "0A1" stops at 3 and is refused, so it goes to the tree reader as it
  // stands.
  if (end == 0 || end % 2 != 0) return false;
  // A settings file as SaveSettingsFile writes it fails at its first character, the "$", and so
  // takes the tree reader's path. The cast matters because isxdigit is undefined for the negative
  // values a plain char can hold.
  for (std::size_t i = 0; i < end; ++i)
    if (std::isxdigit(static_cast<unsigned char>(bytes[i])) == 0) return false;
  return true;
}

// The tree of a settings file in any form the tree reader knows, or as hexadecimal text; raises
// the reader's message for anything else.
void ReadSettingsTree(const YString& path, YXMLItem& tree) {
  std::string bytes;
  {
    YFileStream file(path, YFileStream::kRead);
    // Sized from the file first, then cut to what Read really delivered, so a short read leaves no
    // zero bytes at the end that the parser would take for content. The max turns a negative size
    // or count into 0, where the cast to size_t would make it huge.
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, file.GetSize())));
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, file.Read(bytes.data(), std::int64_t(bytes.size())))));
  }
  // The stream is attached to the memory of bytes, which must therefore not be resized while
  // source is in use.
  YMemoryStream source;
  source.Attach(bytes.data(), std::int64_t(bytes.size()));
  if (!IsHexLine(bytes)) {
    tree.LoadFromStreamChecked(source);
    return;
  }
  // The line end is stripped again because IsHexLine only skipped it for its test; the decoder
  // gets nothing but the digits.
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n')) --end;
  YMemoryStream decoded;
  DecodeBinaryText(decoded, YString::FromLatin1(bytes.substr(0, end).c_str()), true);
  // Decoding wrote into this stream, so it goes back to the start for the reader to begin at the
  // first decoded byte.
  decoded.Seek(0, 0);
  tree.LoadFromStreamChecked(decoded);
}

}  // namespace

// This is where failures of saving and loading become a message: SaveSettingsFile and
// LoadSettingsFile let their exceptions through, so another caller has to catch them itself. With
// both keys held Ctrl wins, as it is tested first. With no key held and no slots nothing happens.
void YPluginGUIEditor::OnCopyAB() {
  try {
    const std::uint8_t held = GetKeyModifiers();
    if ((held & YInputEvent::kControl) != 0) {
      SaveSettingsFile();
    } else if ((held & YInputEvent::kAlt) != 0) {
      LoadSettingsFile();
    } else if (stateSlots != nullptr) {
      stateSlots->CopyToOtherSlot();
    }
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
}

void YPluginGUIEditor::SaveSettingsFile() {
  YString path;
  if (!SettingsFileChoice(true).Run(this, path)) return;
  // The tree first: a store that fails leaves no half-written file behind.
  YXMLItem tree{YString("settings")};
  StoreSettings(tree);
  YMemoryStream packed;
  tree.SaveToStream(packed, true);
  const YString text = EncodeBinaryText(packed, true, true);
  // A failed write keeps the file that was there.
  YReplacingFile file(path);
  file.GetStream().WriteLine(text);
  // The new file takes the old one's place only here. An exception from WriteLine leaves the
  // function before this line.
  file.Commit();
}

void YPluginGUIEditor::LoadSettingsFile() {
  YString path;
  if (!SettingsFileChoice(false).Run(this, path)) return;
  YXMLItem tree{YString("settings")};
  // The file is read in full into a local tree before the plug-in is touched, so an exception here
  // skips ApplySettings and the current settings stay.
  ReadSettingsTree(path, tree);
  ApplySettings(tree);
}

// The choice hangs on stateSlots, not on definition, and ApplySettings makes the same test. Keep
// the two alike, so that a tree is applied through the same route that stored it.
void YPluginGUIEditor::StoreSettings(YXMLItem& tree) {
  if (stateSlots == nullptr) return YEditorPresetActions::StoreSettingsTree(GetPlugin(), tree);
  ::StoreSettingsTree(YPluginPresets{GetPlugin(), stateSlots->GetPluginDefinition(), this}, tree, YString());
}

void YPluginGUIEditor::ApplySettings(YXMLItem& tree) {
  if (stateSlots == nullptr) {
    YEditorPresetActions::ApplySettingsTree(GetPlugin(), tree);
    return;
  }
  ::ApplySettingsTree(YPluginPresets{GetPlugin(), stateSlots->GetPluginDefinition(), this}, tree, YString());
}

YString YPluginGUIEditor::DefinitionText(const char* key, const YString& fallback) const {
  return definition != nullptr ? definition->GetAttributeString(YHashedName(YString::FromLatin1(key)), fallback) : fallback;
}

// Two steps of fallback: "www" is looked up first and serves as the default for "wwwhelp", so a
// definition with just "www" opens that page for help too.
void YPluginGUIEditor::OpenDocumentation() {
  const YString site = DefinitionText("www", YString());
  YFile::ExecuteWWW(DefinitionText("wwwhelp", site));
}

void YPluginGUIEditor::ContactSupport() {
  YFile::ExecuteMail(DefinitionText("email", YString()), GetPlugin().GetName());
}

// The result tells whether the word is known, not whether anything was done: "a" without slots
// returns true. Exceptions are turned into an error box for "copyab" and the two preset steps;
// what the other branches throw reaches the caller.
bool YPluginGUIEditor::RunCommand(const YString& target) {
  // The comparison ignores case, so "CopyAB" in a definition matches "copyab".
  const auto is = [&](const char* word) { return target.CompareNoCase(YString::FromLatin1(word)) == 0; };
  YAudioPlugin& owner = GetPlugin();
  if (is("a") || is("b")) {
    // One toggle for both: each switch shows one side.
    if (stateSlots != nullptr) stateSlots->ToggleAB();
  } else if (is("copyab")) {
    OnCopyAB();
  } else if (is("undo")) {
    owner.Undo();
  } else if (is("redo")) {
    owner.Redo();
  } else if (is("www")) {
    YFile::ExecuteWWW(DefinitionText("www", YString()));
  } else if (is("help")) {
    OpenDocumentation();
  } else if (is("email")) {
    ContactSupport();
  } else if (is("bypass")) {
    if (owner.GetInterface() != nullptr) owner.GetInterface()->SendBypassAutomation(owner.IsBypassed());
  } else if (is("random")) {
    const bool slight = (GetKeyModifiers() & YInputEvent::kControl) != 0;
    // With slots the randomizing goes through the product's definition and ends here. The code
    // below is the route without them, where the number of public multiparameters comes from the
    // editor's own definition.
    if (stateSlots != nullptr) {
      RandomizePreset(YPluginPresets{owner, stateSlots->GetPluginDefinition(), this}, YString(), slight);
      return true;
    }
    // The definition's own count of public multiparameters; a missing definition has none.
    YXMLItem none;
    YXMLItem& root = definition != nullptr ? const_cast<YXMLItem&>(*definition) : none;
    YEditorPresetActions::RandomizeMultiParameters(owner, GetPublicMultiSetting(root), slight);
  } else if (is("presetprev") || is("presetnext")) {
    if (stateSlots != nullptr) {
      try {
        StepPreset(YPluginPresets{owner, stateSlots->GetPluginDefinition(), this}, is("presetprev") ? -1 : 1, YString());
      } catch (const YException& failure) {
        ShowErrorBox(this, failure.GetMessage());
      }
      // The preset display shows the new current preset, also when its load failed.
      Invalidate();
    }
  } else if (is("menu")) {
    ProductMainMenu(*this).Show();
  } else if (is("oversampling")) {
    ApplyOversamplingLevel(owner);
  } else if (is("panic")) {
    owner.Panic();
  } else if (is("gui")) {
    RequestGUISwitch();
  } else {
    return false;
  }
  return true;
}

void YPluginGUIEditor::RequestGUISwitch() {
  YGUISwitchArgs args;
  guiSwitch.Post(&GlobalEventQueue(), args);
}

void YPluginGUIEditor::SwitchGUI() {
  if (subEditor) return;
  YAudioPlugin& owner = GetPlugin();
  YXMLItem configuration{YString("Configuration")};
  // The whole configuration is read, one attribute changed and the whole written back, so the
  // other global settings survive the switch.
  YAudioPlugin::ReadGlobalConfiguration(&owner, configuration, false);
  std::int32_t index = 0;
  // GetAttribute returns the attribute that HasAttribute just found, so no other lookup may come
  // between the two calls. Without a stored "GUI" the index stays 0 and 1 is written; a stored 3
  // becomes 4. The number of variants is not applied as a limit here.
  if (configuration.HasAttribute(YHashedName("GUI"))) index = configuration.GetAttribute().AsInt32();
  YVariant next;
  // The largest index the file can hold counts on to the first variant.
  next.SetInt32(index < std::numeric_limits<std::int32_t>::max() ? index + 1 : 0);
  configuration.SetAttribute(YHashedName("GUI"), next);
  // Written before BuildGUI runs, so that a build reading "GUI" finds the new index.
  YAudioPlugin::WriteGlobalConfiguration(&owner, configuration);
  // From here the order matters. Placements, multiparameters, display sources and the undo buttons
  // all refer to controls that DeleteChildren destroys, so each lets go first. The layout comes
  // last because it needs the placements the new build adds.
  ClearPlacements();
  DetachMultiParameters();
  ReleaseDisplaySources();
  undoButton = redoButton = nullptr;
  DeleteChildren(0);
  BuildGUI();
  RefreshLayout();
}

// Plain pointers to children, kept without ownership. SwitchGUI sets them to null before it
// deletes the controls, so a build that makes these buttons has to hand them over again each time.
void YPluginGUIEditor::SetUndoButtons(YControl* undo, YControl* redo) {
  undoButton = undo;
  redoButton = redo;
}

// Either button may be missing, and both are between SwitchGUI's clearing and the next
// SetUndoButtons; a change of the undo history in that time is simply not shown.
void YPluginGUIEditor::EnableUndoButtons(bool undoEnabled, bool redoEnabled) {
  if (undoButton != nullptr) undoButton->SetEnabled(undoEnabled);
  if (redoButton != nullptr) redoButton->SetEnabled(redoEnabled);
}
