// Which multiparameters lead the host's parameter list.

#include <algorithm>

#include "plugin/multiparameters/DefinitionSwitches.h"
#include "product/CustomPlugin.h"

void CustomPlugin::MarkLeadingParameters() {
  leadingMultiParameters = std::clamp(GetPublicMultiSetting(state->definition), 0, multiParameters.GetCount());
}

void CustomPlugin::CreateParameterGroups() {
  MarkLeadingParameters();
  heldRows.clear();
  registeringMultiParameter = -1;
  holdingRows = true;
  struct Release {
    CustomPlugin& plugin;
    ~Release() { plugin.holdingRows = false; }
  } release{*this};
  YAudioPluginModularEffect::CreateParameterGroups();
  holdingRows = false;
  // After every other row, so the leading ones come first in the host's list.
  for (const HeldRow& row : heldRows) AddParameter(row.parameter, row.group, row.version, row.hide, row.keepNewer);
  heldRows.clear();
}

bool CustomPlugin::AddHostParameter(YParameter* parameter, const YString& group, std::int32_t version,
                                    std::int32_t hide, bool keepNewer) {
  if (holdingRows) {
    // A multiparameter's rows start with its Value's, without a group; they register in index order.
    if (group.IsEmpty()) registeringMultiParameter = FindMultiParameterValue(parameter, registeringMultiParameter);
    if (registeringMultiParameter >= leadingMultiParameters) {
      heldRows.push_back({parameter, group, version, hide, keepNewer});
      return true;
    }
  }
  return YAudioPluginModularEffect::AddHostParameter(parameter, group, version, hide, keepNewer);
}

std::int32_t CustomPlugin::FindMultiParameterValue(const YParameter* parameter, std::int32_t after) const {
  const std::int32_t count = multiParameters.GetCount();
  for (std::int32_t step = 1; step <= count; ++step) {
    const std::int32_t i = (after + step + count) % count;
    if (&multiParameters[i]->Value == parameter) return i;
  }
  return -1;
}
