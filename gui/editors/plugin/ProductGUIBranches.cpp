// The product editor's items beyond one control over one multiparameter's value: the lock over
// several multiparameters, the XY pad over two, the order control with its enabling
// multiparameters, and what every control of a multiparameter gets after it is made.
#include <memory>

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/YOrderEditor.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/editors/plugin/ProductControlHelp.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/YByteValue.h"
#include "gui/editors/plugin/YProductControlLink.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/YProductOrderLink.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

using namespace product_definition;

namespace {

// Multiparameter number n (from 1) of the plug-in, or null outside the count.
YMultiParameter* Numbered(YAudioPlugin& plugin, std::int64_t number) {
  // The range is tested on 64 bits, before the cast, so a huge number can't wrap into it. A text
  // without digits reads as 0 and gives null too.
  if (number < 1 || number > plugin.GetMultiParameterCount()) return nullptr;
  return plugin.GetMultiParameter(static_cast<std::int32_t>(number - 1));
}

bool IsType(const YString& type, const char* name) { return type.CompareNoCase(YString::FromLatin1(name)) == 0; }

}  // namespace

// Puts several multiparameters under one preset lock. With the target "3,5,8" number 3 is the
// owner, and 3, 5 and 8 all point at its flag, so one switch locks and unlocks the three together.
// The switch is made last, after every number has been found valid.
YProductGUIEditor::Created YProductGUIEditor::CreateLock(const ControlItem& control) {
  YAudioPlugin& plugin = GetPlugin();
  // The switch's template reads two states.
  YVariant two;
  two.SetString(YString("2"));
  // Must be in the item before ReadTemplate below reads it.
  control.item->SetAttribute(YHashedName("count"), two);
  YStringList numbers;
  control.target.Split(u',', numbers);
  if (numbers.GetCount() == 0) throw YException(YString("Lock doesn't have any targets."));
  const auto invalid = [](std::int64_t number) {
    return YException(YFormatter(YString("Invalid lock multiparameter number {0}.")).ArgInt(number).GetResult());
  };
  const std::int64_t first = NumberOf(numbers[0]);
  YMultiParameter* owner = Numbered(plugin, first);
  if (owner == nullptr) throw invalid(first);
  // Starts at 0, so the owner comes under its own flag like the others.
  for (std::int32_t i = 0; i < numbers.GetCount(); ++i) {
    const std::int64_t number = NumberOf(numbers[i]);
    YMultiParameter* locked = Numbered(plugin, number);
    if (locked == nullptr) throw invalid(number);
    locked->PresetLock = &owner->PresetLockFlag;
  }
  // The switch owns the YByteValue, which works on the owner's flag in place with the values 0 and
  // 1; the flag itself stays in the multiparameter.
  YImageSwitchControl* lock = NewSwitch(control.target, new YByteValue(&owner->PresetLockFlag, 0, 1), true);
  lock->ReadTemplate(*control.item, GetGlobalImageRepository());
  return {lock, &ScaleBoth<YImageSwitchControl>};
}

// One pad over two values: the control's own multiparameter moves it horizontally, the one
// numbered in "target2" vertically. The second is looked up before the pad is made, so a bad
// number leaves no pad behind.
YProductGUIEditor::Created YProductGUIEditor::CreateXYPad(const ControlItem& control) {
  YAudioPlugin& plugin = GetPlugin();
  YMultiParameter& horizontal = *control.multiParameter;
  const YString secondText = Attribute(*control.item, "target2");
  const std::int64_t second = NumberOf(secondText);
  YMultiParameter* vertical = Numbered(plugin, second);
  if (vertical == nullptr) {
    // The message gives the index from 0: "9" with 8 multiparameters reports multiparameter 8 and
    // a count of 8, beside the text as written.
    throw YException(YFormatter(YString("XY pad attached to multiparameter {0} by specifying '{2}' (mp count is {1})."))
                         .ArgInt(second - 1)
                         .ArgInt(plugin.GetMultiParameterCount())
                         .ArgString(secondText)
                         .GetResult());
  }
  auto* pad = new YSkinnedXYPad(this, control.target, &horizontal.Value, &vertical->Value);
  const std::int32_t banks = horizontal.GetBankCount();
  const bool last = horizontal.Index >= plugin.GetMultiParameterCount() - 1;
  // Banks appear on the pad only for more than two of them, when the multiparameter asks for it
  // and is not the last of the plug-in; Index counts from 0, hence the count less 1.
  if (horizontal.Mode == YMultiParameter::Banks && banks > 2 && horizontal.XYPad4Banks && !last) {
    pad->ShowBanks(banks);
    // Goes by the pad's own count, so no caption is asked for that the pad doesn't have.
    for (std::int32_t i = 0; i < pad->GetBankCount(); ++i) {
      YString name = horizontal.GetBankName(i);
      // A bank without a name gets a letter by its position: the third, i = 2, shows "C".
      if (name.IsEmpty()) name.Append(static_cast<char16_t>(u'A' + i));
      pad->GetBankCaption(i).SetText(name);
    }
  }
  pad->SetExponent(&horizontal.XYRatioPower);
  pad->ReadTemplate(*control.item, GetGlobalImageRepository());
  // Both values are bound, since a change of either one moves the point.
  BindParameterToControl(horizontal.Value, *pad);
  BindParameterToControl(vertical->Value, *pad);
  // The partners point at each other, so the other axis can be reached from whichever value is at
  // hand.
  horizontal.XYPartner = &vertical->Value;
  vertical->XYPartner = &horizontal.Value;
  return {pad, &ScaleBoth<YSkinnedXYPad>};
}

// Makes the order control over the multiparameter's value. SetupOrderEditor fills the link, whose
// parameters become the items' on/off switches; "enableparams", when given, replaces them with
// multiparameters named by number.
YProductGUIEditor::Created YProductGUIEditor::CreateOrder(const ControlItem& control) {
  YAudioPlugin& plugin = GetPlugin();
  YMultiParameter& multiParameter = *control.multiParameter;
  auto* order = new YOrderEditor(this, control.target, multiParameter.Value.GetValue());
  auto link = std::make_unique<YProductOrderLink>(*order);
  // Taken before the move below empties the pointer; the object stays where it is, now held by the
  // order control, so the reference remains good.
  YProductOrderLink& filler = *link;
  order->AttachObject(std::move(link));
  multiParameter.SetupOrderEditor(filler);
  order->OnOffParameters() = filler.LinkedParameters;
  order->SetLinkedCollection(&plugin);
  BindParameterToControl(multiParameter.Value, *order);

  YString enabling = Attribute(*control.item, "enableparams");
  if (!enabling.IsEmpty()) {
    // Either separator works, even mixed: "3,4;5" gives three numbers.
    enabling.ReplaceChar(u',', u';');
    YStringList numbers;
    enabling.Split(u';', numbers);
    // Enablers are matched to items by position, so there must be exactly one for each item.
    if (numbers.GetCount() != order->GetItemCount()) throw YException(YString("Order has incorrect number of enableparams."));
    std::vector<YParameterBase*>& enablers = order->OnOffParameters();
    // Drops the parameters copied from the link above, or the new ones would land behind them and
    // shift out of step with the items.
    enablers.clear();
    for (std::int32_t i = 0; i < numbers.GetCount(); ++i) {
      const std::int64_t number = NumberOf(numbers[i]);
      YMultiParameter* enabler = Numbered(plugin, number);
      if (enabler == nullptr) {
        throw YException(YFormatter(YString("Control attached to multiparameter {0} (mp count is {1})."))
                             .ArgInt(number - 1)
                             .ArgInt(plugin.GetMultiParameterCount())
                             .GetResult());
      }
      enablers.push_back(&enabler->Value);
      // The order control shows the state of its enablers, so it repaints when one of them changes
      // elsewhere.
      YProductControlLink::Attach(*this, *order, YProductControlLink::Action::Repaint).ActOnChange(enabler->Value, nullptr);
    }
  }
  return {order, nullptr};
}

// The last step for a control over a multiparameter: help first, then the links that refresh
// controls on a change, and at the end its entry in the multiparameter's list with a first update.
// withHelp is false for a knob that follows another.
void YProductGUIEditor::ApplyMultiParameterSettings(YControl& created, const ControlItem& control, bool withHelp) {
  YMultiParameter& multiParameter = *control.multiParameter;
  YXMLItem& item = *control.item;
  const YString& type = control.type;
  const bool helpless = IsType(type, "image") || IsType(type, "text") || IsType(type, "set");
  const YString showHelp = Attribute(item, "ShowHelp");
  // A missing "ShowHelp" means yes. A text without digits reads as 0, so "no" hides the help just
  // as "0" does.
  const bool showsHelp = withHelp && !helpless && (showHelp.IsEmpty() || NumberOf(showHelp) != 0);
  if (showsHelp) {
    created.SetHelpText(MultiParameterControlHelp(multiParameter, created));
    created.SetFlag(flags::kHelpDocument, multiParameter.GenerateDoc);
  } else if (!withHelp) {
    // A knob that follows another shows the value of the same multiparameter over it: F1 over it
    // tells what its leader does, but the help lists and the exported page name the leader alone.
    created.SetHelpText(MultiParameterControlHelp(multiParameter, created));
    created.SetFlag(flags::kListInParentHelp, false);
    created.SetFlag(flags::kHelpExportExcluded, true);
  }
  YAudioPlugin& plugin = GetPlugin();
  const YString hideOnBypass = Attribute(item, "hideonbypass");
  // Here a missing attribute means no, the reverse of "ShowHelp".
  if (!hideOnBypass.IsEmpty() && NumberOf(hideOnBypass) != 0) {
    multiParameter.HideWithPluginSwitch = true;
    // The product's plug-in-wide switch is its bypass.
    plugin.HideMultiParametersWhileBypassed();
    YProductControlLink::Attach(*this, created, YProductControlLink::Action::RefreshControls)
        .ActOnChange(plugin.GetBypass(), &multiParameter);
  }
  // A title enable button decides whether the controls of its neighbours are enabled, as
  // AssignLockGroups links them, so its change must refresh all controls and not just its own.
  if (multiParameter.GUIEditorMode == YMultiParameter::kTitleEnableEditorMode) {
    YProductControlLink::Attach(*this, created, YProductControlLink::Action::RefreshAllControls)
        .ActOnChange(multiParameter.Value, nullptr);
  }
  // Entered before the update, which then already finds the new control in the list.
  multiParameter.GUIControls.push_back(&created);
  multiParameter.UpdateGUIValue(false);
}
