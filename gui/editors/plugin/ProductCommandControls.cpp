// The controls of the product editor whose target is a command word.

#include "foundation/system/YException.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/YParameterValue.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/editors/plugin/ProductControlHelp.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YProductControlLink.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Where a preset button keeps the index of its preset list.
constexpr std::uint32_t kPresetListTag = YControl::Tag("PLST");

// The index of a preset list among the definition's "presetid" items, by "name" without case;
// the empty name is the first list.
std::int32_t FindPresetId(const YXMLItem& definition, const YString& name) {
  if (name.IsEmpty()) return 0;
  std::int32_t index = 0;
  for (const YXMLItem* item = definition.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase(YString("presetid")) != 0) continue;
    if (item->GetAttributeString(YHashedName("name"), YString()).CompareNoCase(name) == 0) return index;
    ++index;
  }
  throw YException(YString("Unknown preset ID."));
}

}  // namespace

void YProductGUIEditor::RunControlCommand(const YString& word) {
  try {
    // "graph": the band views collapse or come back, as the main menu's row does.
    if (word.CompareNoCase(YString("graph")) == 0) {
      SetBandViewsCollapsed(!AreBandViewsCollapsed());
      return;
    }
    RunCommand(word);
  } catch (const YException& failure) {
    ShowErrorBox(this, failure.GetMessage());
  }
}

YProductGUIEditor::Created YProductGUIEditor::CreateCommandControl(const ControlItem& control) {
  const YString& target = control.target;
  const auto is = [&](const char* word) { return target.CompareNoCase(YString::FromLatin1(word)) == 0; };
  YImageRepository& images = GetGlobalImageRepository();
  if (is("presets")) {
    YEditorStateSlots* slots = GetStateSlots();
    auto* display = new YPresetDisplay(this, target, &GetPlugin(), slots != nullptr ? &slots->GetPluginDefinition() : nullptr);
    display->ReadTemplate(*control.item, images);
    display->ReadPresetId(*control.item);
    display->SetBrowserToggle([this](YPresetDisplay& shown) { TogglePresetBrowser(shown); });
    display->SetHelpText(CommandControlHelp(target));
    return {display, &product_definition::ScaleBoth<YImageValueControl>};
  }
  // Before the switch is made: an unknown list leaves nothing behind.
  std::int32_t presetList = -1;
  if (is("presetprev") || is("presetnext"))
    presetList = FindPresetId(definition, control.item->GetAttributeString(YHashedName("presetid"), YString()));

  YAudioPlugin& plugin = GetPlugin();
  // The value a switch shows, and the parameter bound to it.
  YValue* value = nullptr;
  bool ownsValue = false;
  YParameterBase* bound = nullptr;
  YBoolParameter* slot = is("a") ? stateValues.slotA : is("b") ? stateValues.slotB : nullptr;
  if (is("bypass")) {
    // Through the parameter: the processing reads the bypass while the switch writes it.
    value = new YParameterValue(plugin.GetBypass());
    ownsValue = true;
    bound = &plugin.GetBypass();
  } else if (slot != nullptr) {
    value = new YParameterValue(*slot);
    ownsValue = true;
    bound = slot;
  } else if (YIntParameter* level = is("oversampling") ? FindOversamplingLevel(plugin) : nullptr) {
    // The level the menu and the command change too.
    value = &level->Value;
    bound = level;
  }
  YImageSwitchControl* button = NewSwitch(target, value, ownsValue);
  button->ReadTemplate(*control.item, images);
  button->SetHelpText(CommandControlHelp(target));
  if (bound != nullptr) BindParameterToControl(*bound, *button);
  if (presetList >= 0) {
    button->SetAttachment(kPresetListTag, reinterpret_cast<void*>(std::intptr_t{presetList}), YControl::kBorrowed,
                          false);
  }
  YProductControlLink& link = YProductControlLink::Attach(*this, *button, YProductControlLink::Action::Command);
  // The bypass and the oversampling act on the change of their value; "a" and "b" switch slots on
  // their click, as the other words run theirs.
  if (is("bypass") || is("oversampling")) {
    link.CommandOnChange(target);
    if (is("bypass")) link.ShowStateOf(plugin.GetBypass());
  } else {
    link.CommandOnClick(target);
  }
  if (is("undo")) undoButton = button;
  if (is("redo")) redoButton = button;
  if (is("undo") || is("redo")) SetUndoButtons(undoButton, redoButton);
  return {button, &product_definition::ScaleBoth<YImageSwitchControl>};
}
