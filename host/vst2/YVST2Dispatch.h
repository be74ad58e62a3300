#pragma once

#include <cstdint>

#include "platform/PluginEntryPoint.h"
#include "platform/vst2/VST2Effect.h"

class YAudioPluginVSTAdapter;

// The product's VST 2.4 identifier, 'KvLy'.
constexpr std::int32_t kVST2UniqueID = vst2::FourCharacters('K', 'v', 'L', 'y');

// Makes the module of the name (when it does not exist yet), a plug-in of the product for it and
// the adapter that binds the plug-in to the host; null when any of them cannot be made. Exported
// from the library for hosts of the framework that make instances of it themselves.
KELVORY_ENTRY_POINT YAudioPluginVSTAdapter* YVST2DispatchCreateInstance(const char* moduleName, const char* pluginName,
                                                    std::int32_t uniqueID, vst2::HostCallback audioMaster);

// The body of the library's VST 2.4 entry: the effect record of a new instance, or null for a host
// that does not answer the version question or when the instance cannot be made.
vst2::Effect* YVSTPluginMain(vst2::HostCallback audioMaster);
