// The menu of a control bound to a host row: its items, its two commands and its pop-up.
#include "plugin/base/YAudioPlugin.h"
#include "values/YValue.h"
#include "values/editing/YDialogService.h"

namespace {

// What a reset does to one parameter: its default when that changes something, then the
// notification, which is sent whether or not the value moved.
void ResetToDefault(YParameter& parameter, bool changeValue) {
  if (changeValue) {
    if (YValue* value = parameter.GetValue()) {
      value->SetDefault();
    } else {
      parameter.SetNormalized(parameter.GetDefaultNormalized());
    }
  }
  parameter.SetValueAndNotify(true, false, true);
}

// A ring that never comes back to its first parameter ends after this many steps.
constexpr std::int32_t kLongestRing = 1 << 16;

}  // namespace

void YAudioPlugin::GetParameterMenuItems(std::int32_t row, std::vector<YParameterMenuItem>& items) {
  items.push_back({YString("Default value"), YString("Resets the parameter to its default value."), kDefaultValueTag,
                   kResetIcon});
  if (row >= 0 && row < GetRowCount() && GetRow(row)->parameter->GetHelpText().IsEmpty()) return;
  items.push_back({YString("Help"), YString("Displays information about the parameter."), kHelpTag, kHelpIcon});
}

void YAudioPlugin::ExecuteParameterMenuItem(std::int32_t row, std::int32_t tag, std::int32_t) {
  const bool inTable = row >= 0 && row < GetRowCount();
  if (tag == kDefaultValueTag) {
    if (!inTable) return;
    YParameter& first = *GetRow(row)->parameter;
    ResetToDefault(first, true);
    std::int32_t steps = 0;
    for (YParameter* linked = first.LinkedNext; linked != nullptr && linked != &first && steps < kLongestRing;
         linked = linked->LinkedNext, ++steps) {
      const std::int32_t index = linked->HostIndex;
      const bool hasRow = index >= 0 && index < GetRowCount() && GetRow(index)->parameter == linked;
      ResetToDefault(*linked, hasRow);
    }
  } else if (tag == kHelpTag) {
    // A row outside the table offers the help too; it has no parameter to tell of.
    YString markup = HelpTagSetPrelude();
    markup.Append(inTable ? GetRow(row)->parameter->GetHelpText() : YString("There is no help for this control."));
    if (YParameterMenuView* view = GetParameterMenuView()) {
      view->ShowParameterHelp(editorRoot.get(), markup);
    } else {
      GetDialogService().ShowInformation(YString("Help"), markup);
    }
  }
}

bool YAudioPlugin::ShowParameterMenu(std::int32_t row, void* control) {
  YParameterMenuView* view = GetParameterMenuView();
  if (view == nullptr || control == nullptr) return false;
  std::vector<YParameterMenuItem> items;
  GetParameterMenuItems(row, items);
  const std::int32_t chosen = view->ChooseParameterMenuItem(control, items);
  if (chosen >= 0) ExecuteParameterMenuItem(row, chosen, 0);
  return true;
}
