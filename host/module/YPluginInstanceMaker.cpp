/*
 * Builds a callable that creates plug-ins on demand; it captures both names by value, so it may
 * outlive the strings it was made from.
 */
#include "host/module/YPluginInstanceMaker.h"

#include "host/module/YModuleRegistry.h"
#include "host/module/YPluginInstanceFactory.h"

std::function<YAudioPlugin*()> MakePluginInstanceMaker(const YString& moduleName, const YString& pluginName,
                                                       void (*adjust)(YAudioPlugin&)) {
  return [moduleName, pluginName, adjust]() -> YAudioPlugin* {
    // Comes before the record is made, so that the module is registered when it is looked up, and
    // lasts until adjust has run.
    const YModuleHold held(moduleName);
    YAudioPlugin* made = CreatePluginInstance(MakePluginCreationInfo(moduleName, pluginName));
    if (made != nullptr && adjust != nullptr) adjust(*made);
    return made;
  };
}
