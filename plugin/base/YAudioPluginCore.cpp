#include "plugin/base/YAudioPluginCore.h"

#include "plugin/parameters/YParameterBase.h"
#include "storage/store/YStoreContext.h"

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
  // A parameter's store may add parameters: the count is read again each time.
  for (std::int32_t i = 0; i < parameterList.GetCount(); ++i) {
    YParameterBase* parameter = parameterList[i];
    if (parameter->HasFlags(YParameterBase::Stored)) parameter->Store(context, false);
  }
}
