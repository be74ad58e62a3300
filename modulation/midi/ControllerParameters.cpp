/*
 * Sets up, resets and stores the settings that both controller kinds have in common. StoreHead
 * runs StoreSwitch and StoreTarget first, and the two linked values follow only if there is a
 * target. The target is saved by name and turned back into a row index by ResolveTarget on
 * loading, so the index itself is never stored.
 */
#include "modulation/midi/ControllerParameters.h"

#include <algorithm>

#include "foundation/text/YFormatter.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/parameters/StoreText.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/store/StoreSettings.h"

namespace controller_parameters {

YString NameOf(std::int32_t n, const char* word) {
  YString name = FormatInteger(n, 10, 0, u' ');
  name.Append(YString(" "));
  name.Append(YString::Literal(word));
  return name;
}

void SetupLinkedValue(YControllerLinkParameter& parameter, const YString& name, double defaultValue,
                      YParameterOwner& owner, const std::int32_t* targetIndex) {
  parameter.Value.Min = 0.0;
  parameter.Value.Max = 1.0;
  parameter.Value.Default = defaultValue;
  parameter.Value.Assign(defaultValue);
  parameter.Value.PercentWithoutProvider = false;
  parameter.SetupContinuousParameter(nullptr, name, YString(), YString());
  parameter.TextPlugin = &owner;
  // Only the pointer is kept, so the parameter sees later changes of the target; the integer must
  // live as long as the parameter does.
  parameter.TargetIndex = targetIndex;
}

void SetupSwitch(YBoolParameter& parameter, const YString& name) {
  parameter.SetupBoolParameter(nullptr, name, YString(), YString(), false, 0, true);
}

void StoreSwitch(const YStoreContext& context, const char* key, YBoolParameter& parameter) {
  // The store works on a copy, and only a load writes it back, through a relaxed store to the live
  // switch.
  bool value = parameter.Get();
  StoreBool(context, YString::Literal(key), value, parameter.Default);
  if (context.IsSaving()) return;
  RelaxedStore(*parameter.Target, value);
  parameter.Changed = true;
}

std::int32_t ResolveTarget(YParameterOwner& owner, const YString& targetName) {
  if (targetName.IsEmpty()) return -1;
  // Any negative result is folded into -1, the one value that means no target.
  return std::max(owner.TranslateLegacyParameterName(targetName, nullptr), -1);
}

bool StoreTarget(const YStoreContext& context, YParameterOwner& owner, YString& targetName,
                 std::int32_t& targetIndex) {
  if (context.IsSaving()) {
    if (targetName.IsEmpty()) return false;
    StoreText(context, "ParameterName", targetName, true, YString());
    return true;
  }
  StoreText(context, "ParameterName", targetName, true, YString());
  if (targetName.IsEmpty()) return false;
  // An unknown name leaves -1 here but still returns true, so the name and the other settings
  // survive the load.
  targetIndex = ResolveTarget(owner, targetName);
  return true;
}

// The head consists of references, so assigning through a const head changes the controller's own
// members.
void ResetHead(const ControllerHead& head) {
  head.targetIndex = -1;
  head.targetName = YString();
  head.enabled.SetNormalized(head.enabled.GetDefaultNormalized());
  head.value.Value.SetDefault();
  head.maxValue.Value.SetDefault();
}

bool StoreHead(const YStoreContext& context, const ControllerHead& head) {
  StoreSwitch(context, "Enabled", head.enabled);
  if (!StoreTarget(context, head.owner, head.targetName, head.targetIndex)) return false;
  head.value.StoreUnderKey(context, "Value", 0.0);
  head.maxValue.StoreUnderKey(context, "MaxValue", 1.0);
  return true;
}

bool IsTarget(const YParameterOwner& owner, std::int32_t targetIndex, const YParameterBase* parameter) {
  // The range test comes first because targetIndex may be -1, or past the end of the owner's rows.
  return targetIndex >= 0 && targetIndex < owner.GetHostRowCount() && owner.GetHostRowParameter(targetIndex) == parameter;
}

}  // namespace controller_parameters
