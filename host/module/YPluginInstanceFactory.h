#pragma once

#include "plugin/base/YPluginCreationInfo.h"

class YAudioPlugin;

// The product's plug-in factory, defined once in each final library: a new plug-in of the
// product's class for the creation record. A failure is shown to the user and raised as YException.
YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info);
