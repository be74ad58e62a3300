// Which multiparameters lead the host's parameter list.

#include <algorithm>

#include "plugin/multiparameters/DefinitionSwitches.h"
#include "product/CustomPlugin.h"

void CustomPlugin::MarkLeadingParameters() {
  leadingMultiParameters = std::clamp(GetPublicMultiSetting(state->definition), 0, multiParameters.GetCount());
}

void CustomPlugin::CreateParameterGroups() {
  MarkLeadingParameters();
  // The leading multiparameters' rows first; the framework's pass then adds every other row in its
  // own order, in which the other multiparameters come before the processors' rows. Hosts key
  // their automation by row, so a multiparameter that does not lead keeps the row after them.
  leadingRows.clear();
  for (std::int32_t i = 0; i < leadingMultiParameters; ++i) multiParameters[i]->RegisterHostParameters();
  for (std::int32_t i = 0; i < GetRowCount(); ++i) leadingRows.push_back(GetRow(i)->parameter);
  std::sort(leadingRows.begin(), leadingRows.end());
  struct Release {
    CustomPlugin& plugin;
    ~Release() { plugin.leadingRows.clear(); }
  } release{*this};
  YAudioPluginModularEffect::CreateParameterGroups();
}

bool CustomPlugin::AddHostParameter(YParameter* parameter, const YString& group, std::int32_t version,
                                    std::int32_t hide, bool keepNewer) {
  // A leading multiparameter registers again in the framework's pass; its rows are there already.
  if (std::binary_search(leadingRows.begin(), leadingRows.end(), parameter)) return true;
  return YAudioPluginModularEffect::AddHostParameter(parameter, group, version, hide, keepNewer);
}
