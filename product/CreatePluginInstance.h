#pragma once

#include "plugin/base/YPluginCreationInfo.h"

class YAudioPlugin;

// Makes a plug-in for a creation record; the caller owns the result.
using YPluginMaker = YAudioPlugin* (*)(const YPluginCreationInfo& info);

// The one creation function of every plug-in interface: a new CustomPlugin.
YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info);
// Runs the maker. A YException it raises is shown to the user ("Could not create plugin ...")
// and raised again; any other exception passes unchanged. A failed construction leaves nothing.
YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info, YPluginMaker make);
