/*
 * Connects a multiparameter with the controls of its editor in both directions. UpdateGUIValue
 * brings the value and the enabled and visible states to the controls, while PressButton and
 * OnSelectorChanged turn a press or a choice into a value and an Update. Both directions of the
 * selector convert through GetSelectorSpan, so a change there affects display and entry alike.
 * SetupOrderEditor builds the items of an order editor from the text in Info.
 */
#include <algorithm>

#include "foundation/events/YEventQueue.h"
#include "foundation/graphics/CategoryColor.h"
#include "foundation/graphics/YColor.h"
#include "foundation/math/Rounding.h"
#include "foundation/text/YStringList.h"
#include "foundation/threads/YLocker.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "values/YNumericValue.h"
#include "values/editing/YEditorBindingControls.h"
#include "values/editing/YParameterControl.h"

namespace {

// Without a # the hue follows from the index, 255 for item 0 and 47 ^ 255 = 208 for item 1. With
// one, the name runs to a star behind it or to the end of the part; it is looked up as a category
// first and read as a hex colour when that yields the default colour.
YColor OrderItemColour(const YString& part, std::int32_t index, std::int32_t hash, std::int32_t star) {
  if (hash < 0) {
    YColor colour = YColor::FromRGB(0, 0, 0);
    HSVToRGB(colour, static_cast<std::uint8_t>(((index * 47) ^ 255) & 255), 128, 128);
    return colour;
  }
  const std::int32_t end = star > hash ? star : part.GetLength();
  const YString name = part.Mid(hash + 1, end - hash - 1);
  const YColor category = CategoryColor(name);
  return category == kDefaultCategoryColor ? HexToColor(name) : category;
}

// Raised for a scope, also when it ends by an exception.
class HostSendSuppression {
 public:
  explicit HostSendSuppression(YParameterOwner* plugin) : plugin(plugin) {
    if (plugin != nullptr) plugin->RaiseHostSendDepth();
  }
  // A copy would lower the depth a second time for a single raise.
  HostSendSuppression(const HostSendSuppression&) = delete;
  HostSendSuppression& operator=(const HostSendSuppression&) = delete;
  ~HostSendSuppression() {
    if (plugin != nullptr) plugin->LowerHostSendDepth();
  }

 private:
  YParameterOwner* plugin;
};

}  // namespace

void YMultiParameter::OnControlValueChanged(YParameterRecord&) { UpdateGUIValue(true); }

// The selector index that stands for the value 1. Four banks give 3; in cyclic mode they give 4,
// one past the last bank, which UpdateGUIValue wraps to bank 0. Without any objects the result is
// -1, so callers must not divide by it unchecked.
std::int32_t YMultiParameter::GetSelectorSpan() const {
  if (Mode == Banks) return GetBankCount() - 1 + (CyclicMode ? 1 : 0);
  return GUIObjects.GetCount() - 1;
}

void YMultiParameter::UpdateGUIValue(bool relayout) {
  const bool advancedView = Owner == nullptr || Owner->IsAdvancedView();
  bool enabled = Enabled.Get() && !(GUIAdvanced && !advancedView);
  // The other multiparameter only disables the controls when it is below 0.5; it does not hide
  // them.
  if (enabled && GUIEnablingMultiParameter != nullptr)
    enabled = GUIEnablingMultiParameter->Value.GetNormalized() >= 0.5;
  const bool hidden = !Visible.Get() || (GUIAdvanced && !advancedView);
  const bool visible = !hidden && !(HideWithPluginSwitch && Owner != nullptr && Owner->IsMultiParameterHideSwitchOn());

  bool visibilityChanged = false;
  if (!GUIControls.empty()) {
    for (YParameterControl* control : GUIControls) {
      control->SetEnabled(enabled);
      if (control->SetVisible(visible)) visibilityChanged = true;
    }
    if (GUISelector != nullptr && GUISelector->Index != nullptr) {
      std::int32_t index;
      if (Mode == Banks) {
        const std::int32_t banks = GetBankCount();
        // With four cyclic banks, 0.75 gives index 3, and 1 gives 4 % 4 = 0. The remainder can be
        // negative only for a negative product, which the next line brings back into range.
        index = RoundToInt32(GetSelectorSpan() * GetBoundValue()) % banks;
        if (index < 0) index += banks;
      } else {
        // With no objects the span is -1 and the product is negative or zero, so the index is kept
        // at 0.
        index = std::max(0, RoundToInt32(GetSelectorSpan() * Value.GetNormalized()));
      }
      GUISelector->Changed = true;
      if (*GUISelector->Index != index) *GUISelector->Index = index;
      GUISelector->Refresh();
    }
  }
  if (relayout && visibilityChanged) {
    if (GUIPanel != nullptr) GUIPanel->GrowContentToMinimalSize(false);
    if (Owner != nullptr) Owner->UpdateEditorLayout();
  }
}

// A trigger is set to 1 by each press, other modes toggle around 0.5. A randomizing button without
// a switch time runs its whole course here under the owner's locks; otherwise a switch or trigger
// only starts its ramp, which ProcessBlock then moves.
void YMultiParameter::PressButton() {
  SetValue(Mode == Trigger || GetBoundValue() < 0.5 ? 1.0 : 0.0);
  const double v = GetBoundValue();
  const bool oneShot = ((Mode == Trigger && Randomizer) || ActLikeRandomizer) && SwitchTime.GetEdited() < 1e-10;
  if (oneShot) {
    // No audio block may run between the random values and the button's reset.
    YLocker settings(Owner != nullptr ? Owner->GetSettingsLock() : nullptr);
    YLocker processing(Owner != nullptr ? Owner->GetProcessingLock() : nullptr);
    SetValue(0.0);
    // The undo step is stored with the button back at 0 and before Update draws anything, so it
    // holds neither a pressed button nor the new random values.
    if (Owner != nullptr) Owner->StoreSettingsUndoStep();
    HostSendSuppression suppression(Owner);
    // No ramp runs here, so the two states are set by hand: memory 0 with position 1 is the press,
    // and memory 1 with position 0 is the release in the second Update below.
    TriggerMemory = 0.0;
    RelaxedStore(SwitchPosition, 1.0);
    if (!ActLikeRandomizer) {
      Update(false, false);
      TriggerMemory = 0.0;
      RelaxedStore(SwitchPosition, 0.0);
      SetValue(0.0);
    } else {
      SetValue(std::min(1.0, Value.Value.Max));
      Update(false, false);
      TriggerMemory = 1.0;
      RelaxedStore(SwitchPosition, 0.0);
      SetValue(0.0);
      Update(false, false);
    }
    // The queued events run while both locks and the suppression of host sends are still held.
    GlobalEventQueue().ExecuteAll();
  } else {
    if (Mode == Switch || Mode == Trigger) {
      RampActive = true;
      RampDirection = v >= 0.5 ? 1.0 : -1.0;
    }
    Update(false, false);
  }
  if (Owner != nullptr) {
    // Update can move other multiparameters through the links, and others may be enabled by this
    // one, so all are refreshed.
    for (std::int32_t i = 0; i < Owner->GetMultiParameterCount(); ++i)
      if (YMultiParameter* m = Owner->GetMultiParameter(i)) m->UpdateGUIValue(true);
    Owner->RelayoutEditor();
  }
  if (!oneShot) Value.SetValueAndNotify(true, false, true);
}

void YMultiParameter::OnSelectorChanged() {
  if (GUISelector != nullptr && GUISelector->Index != nullptr) {
    // The reverse of the index in UpdateGUIValue: item 3 of five has a span of 4 and gives 0.75.
    const std::int32_t span = GetSelectorSpan();
    // A single bank or item spans nothing: the value goes to its start.
    SetValue(span > 0 ? static_cast<double>(*GUISelector->Index) / span : 0.0);
    Update(false, false);
  }
  Value.SetValueAndNotify(true, false, true);
}

// The controls and the selector are only pointed to, not owned, so this must run before they are
// destroyed; afterwards UpdateGUIValue has no control left to reach.
void YMultiParameter::ClearGUIBindings() {
  GUIControls.clear();
  GUIControls.shrink_to_fit();
  GUISelector = nullptr;
  GUIEnablingMultiParameter = nullptr;
  GUIObjects.Clear();
}

// Info holds items separated by semicolons, and everything from the first < on is help text. In
// "Low#red*3" the caption is Low, the colour name red, and the linked multiparameter the one with
// index 2, as the numbers count from 1.
bool YMultiParameter::SetupOrderEditor(YOrderEditorControl& editor) {
  if (Info.IsEmpty()) return false;
  YString list(Info);
  YString help;
  const std::int32_t markup = Info.Find(YString("<"), 0);
  if (markup >= 0) {
    list = Info.Mid(0, markup);
    help = Info.Mid(markup, Info.GetLength());
  }
  YStringList parts;
  list.Split(u';', parts);
  editor.SetCount(parts.GetCount());
  bool linked = false;
  for (std::int32_t i = 0; i < parts.GetCount(); ++i) {
    YString part(parts[i]);
    part.TrimLeft();
    part.TrimRight();
    const std::int32_t hash = part.Find(YString("#"), 0);
    const std::int32_t star = part.Find(YString("*"), 0);
    const YColor colour = OrderItemColour(part, i, hash, star);
    // The first item decides whether the items carry parameters.
    if (i == 0) linked = star >= 0;
    if (linked) {
      YParameterBase* parameter = nullptr;
      if (star >= 0 && Owner != nullptr) {
        const std::int32_t k = ReadSaturatedInteger(part.Mid(star + 1, part.GetLength()));
        YMultiParameter* target =
            k >= 1 && k <= Owner->GetMultiParameterCount() ? Owner->GetMultiParameter(k - 1) : nullptr;
        if (target != nullptr) {
          parameter = &target->Value;
          target->Value.ValueChangedEvent.AddHandler(&editor, &YOrderEditorControl::OnLinkedParameterChanged);
        }
      }
      // An item without a valid target still gets a null entry, so that LinkedParameters keeps the
      // same indices as the items.
      editor.LinkedParameters.push_back(parameter);
    }
    // The caption ends at whichever marker comes first.
    std::int32_t end = part.GetLength();
    if (hash >= 0) end = std::min(end, hash);
    if (star >= 0) end = std::min(end, star);
    editor.AddItem(YCaptionRef(part.Mid(0, end), YCaption::kSingleLineCentred), colour);
  }
  editor.SetHelpText(help);
  editor.ReadValue();
  return true;
}
