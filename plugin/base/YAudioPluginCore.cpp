/*
 * Saves and loads the parameters in the plug-in's list and takes the base level down in order.
 * Both store paths handle the short-key marker first, because it sets the key form on the context
 * that the parameters are then stored with. StoreParameters walks the whole list and goes by the
 * Stored flag, while StoreParameterSection goes by position from a given parameter and does not
 * look at that flag.
 */
#include "plugin/base/YAudioPluginCore.h"

#include "plugin/parameters/YParameterBase.h"
#include "plugin/parameters/YSectionSwitchParameter.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

namespace {

bool EndsSection(YParameterBase& parameter) {
  if (!parameter.HasFlags(YParameterBase::SectionStart)) return false;
  if (parameter.GetKind() != YParameterBase::SectionSwitch) return false;
  const auto* section = dynamic_cast<const YSectionSwitchParameter*>(&parameter);
  return section != nullptr && (section->SwitchFlags & YSectionSwitchParameter::ContinuesSection) == 0;
}

}  // namespace

YAudioPluginCore::YAudioPluginCore(const YPluginCreationInfo& info)
    : processingLock(std::make_unique<YCriticalSection>()),
      settingsLock(std::make_unique<YCriticalSection>()),
      module(info.module),
      moduleName(info.moduleName),
      pluginName(info.pluginName) {}

YAudioPluginCore::~YAudioPluginCore() {
  for (CallbackHolder& holder : callbackHolders) {
    if (holder.index != -1) holder.index = -1;
    holder.slot.Clear();
  }
  // Handlers bound to the plug-in go before any member they could reach.
  NotifyDestroyed();
}

void YAudioPluginCore::Store(const YStoreContext& context) {
  YStoreContext marked = context;
  StoreParameters(marked);
}

void YAudioPluginCore::StoreParameters(YStoreContext& context) {
  StoreShortKeyMarker(context);
  // A parameter's store may add parameters: the count is read again each time.
  for (std::int32_t i = 0; i < parameterList.GetCount(); ++i) {
    YParameterBase* parameter = parameterList[i];
    if (parameter->HasFlags(YParameterBase::Stored)) parameter->Store(context, false);
  }
}

bool YAudioPluginCore::StoreParameterSection(YParameterBase* first, YStoreContext& context) {
  StoreShortKeyMarker(context);
  std::int32_t index = 0;
  while (index < parameterList.GetCount() && parameterList[index] != first) ++index;
  // first is dereferenced only once it has been found, so a pointer that is not in the list gets
  // no further than here.
  if (index == parameterList.GetCount()) return false;
  const bool form = first->HasFlags(YParameterBase::SectionForm);
  first->Store(context, form);
  // The scan starts after first, which may itself be a switch that EndsSection accepts. With the
  // list A, S1, P, S2 and first = S1, S1 and P are stored and the switch S2 ends the loop.
  for (std::int32_t i = index + 1; i < parameterList.GetCount(); ++i) {
    YParameterBase* next = parameterList[i];
    if (EndsSection(*next)) break;
    next->Store(context, form && next->HasFlags(YParameterBase::SectionForm));
  }
  return true;
}

void YAudioPluginCore::ClearParameterList() { parameterList.Clear(); }
