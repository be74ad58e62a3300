#pragma once

#include "platform/PluginEntryPoint.h"
#include "platform/vst3/VST3Base.h"

// Makes the module of the name (when it does not exist yet), a plug-in of the product for it and
// the adapter that binds the plug-in to the host. The adapter's audio-processor side with one
// reference, which the caller owns; null when anything cannot be made. The context is not used.
// The plug-in library exports it.
KELVORY_ENTRY_POINT vst3::FUnknown* YVST3DispatchCreateInstance(void* context, const char* moduleName, const char* pluginName);
