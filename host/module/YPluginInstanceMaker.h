#pragma once

#include <functional>

#include "foundation/text/YString.h"

class YAudioPlugin;

// What makes a plug-in of the module's kind as an entry makes a host's instance: the module held
// by name meanwhile, CreatePluginInstance given the registry's record, then adjust (a format's
// own limits; none when null) on what it made. A failure passes on as CreatePluginInstance's does.
// The entry's first instance and the adapter's later ones (a stand-in) come from the same maker.
std::function<YAudioPlugin*()> MakePluginInstanceMaker(const YString& moduleName, const YString& pluginName,
                                                       void (*adjust)(YAudioPlugin&) = nullptr);
