#pragma once

#include "plugin/base/YPluginCreationInfo.h"

class YAudioPlugin;

// The product's plug-in factory, defined once in each final library: a new plug-in of the
// product's class for the creation record. A failure passes on as an exception, after the user
// was shown "Could not create plugin {0}.\n\nError: {1}".
YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info);
