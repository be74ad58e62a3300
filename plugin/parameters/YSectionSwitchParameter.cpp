/*
 * Saves, loads and shows a section switch. One Store serves both directions: it builds every key
 * from the switch's own key, handles the value and the collapsed state first and then hands a
 * sub-item to Presets. The control is brought up to date by UpdateControl alone, which Refresh
 * calls before it updates the presets bar.
 */
#include "plugin/parameters/YSectionSwitchParameter.h"

#include "foundation/threads/RelaxedAccess.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/editing/YParameterControl.h"

namespace {

YString Suffixed(const YString& key, const char* suffix) {
  YString text = key;
  text.Append(YString::FromLatin1(suffix));
  return text;
}

void SetFlag(YXMLItem& item, const YString& key, bool on) {
  YVariant flag;
  flag.SetInt8(on ? 1 : 0);
  item.SetAttribute(key, flag);
}

// The stored number read as a truth value, or fallback when the key is absent.
bool ReadFlag(YXMLItem& item, const YString& key, bool fallback) {
  // GetAttribute takes no key: it reads what HasAttribute has just found, so nothing may come
  // between the two calls.
  if (!item.HasAttribute(key)) return fallback;
  // NaN is no number other than 0 either.
  const double number = item.GetAttribute().AsDouble();
  return number != 0.0 && number == number;
}

}  // namespace

void YSectionSwitchParameter::Store(const YStoreContext& context, bool generic) {
  if ((SwitchFlags & StoresValue) == 0 && (SectionFlags & HasCollapsedState) == 0 && Presets == nullptr) return;
  YString key;
  if (!GetStoreKey(context, generic, key)) return;
  YXMLItem& item = *context.item;
  const bool preset = IsInPresetTree(item);
  const YString collapsedKey = Suffixed(key, "Collapsed");
  if (context.IsSaving()) {
    // Except in a generic store, a value equal to Default is left out; loading gets it back
    // through the fallback of ReadFlag.
    if ((SwitchFlags & StoresValue) != 0 && (generic || Get() != Default)) SetFlag(item, key, Get());
    // A section collapsed by default is written in both states: when it is open, a missing key
    // would load as collapsed.
    if ((SectionFlags & HasCollapsedState) != 0 && (Collapsed || (SectionFlags & CollapsedByDefault) != 0)) {
      SetFlag(item, collapsedKey, Collapsed);
    }
  } else {
    if ((SwitchFlags & StoresValue) != 0) {
      const bool on = ReadFlag(item, key, Default);
      // The variable is written only when the value differs, while Changed is set by every load.
      if (on != Get()) RelaxedStore(*Target, on);
      Changed = true;
    }
    // Loading a preset never collapses or opens a section.
    if ((SectionFlags & HasCollapsedState) != 0 && !preset) {
      Collapsed = ReadFlag(item, collapsedKey, (SectionFlags & CollapsedByDefault) != 0);
    }
  }
  if (Presets == nullptr) return;
  const YString presetsKey = Suffixed(key, "PresetManager");
  if (context.IsSaving()) {
    YXMLItem* child = item.GetOrAddSubItem(presetsKey);
    Presets->StoreCurrentPreset(context.WithItem(child));
    // The sub-item has to exist before the presets can write to it, so whether it was needed shows
    // only afterwards.
    if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) item.RemoveSubItem(child, false);
    return;
  }
  // A tree without the sub-item loads as an empty one; the loaded tree stays as it is.
  YXMLItem empty;
  YXMLItem* child = item.FindSubItem(presetsKey);
  Presets->StoreCurrentPreset(context.WithItem(child != nullptr ? child : &empty));
}

void YSectionSwitchParameter::Randomize() {
  if (Presets != nullptr) Presets->Randomize();
}

bool YSectionSwitchParameter::UpdateControl() {
  if (Control == nullptr) return false;
  if ((SwitchFlags & StoresValue) != 0) Control->SetSwitchedOn(Get());
  Control->SetEnabledFlag(HasFlags(Enabled));
  // The visibility goes last because its answer is the result.
  return Control->SetVisible((ViewFlags & Visible) != 0);
}

bool YSectionSwitchParameter::Refresh() {
  const bool changed = UpdateControl();
  if (Presets != nullptr) Presets->UpdatePresetsBar();
  return changed;
}
