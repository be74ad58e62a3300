#pragma once

#include "foundation/text/YString.h"

class YPluginModule;

// The record every plug-in constructor is given: the module that creates it (not owned; null when
// no module of that name exists), the module name and the plug-in name (empty for VST 2.4). The
// module runtime fills it by looking the module name up in its registry; the plug-in base copies it.
struct YPluginCreationInfo {
  YPluginCreationInfo() = default;
  YPluginCreationInfo(YPluginModule* module, const YString& moduleName, const YString& pluginName)
      : module(module), moduleName(moduleName), pluginName(pluginName) {}

  YPluginModule* module = nullptr;
  YString moduleName;
  YString pluginName;
};
