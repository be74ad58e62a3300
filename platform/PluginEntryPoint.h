#pragma once

// Marks a function a host looks up by name in the plug-in library (ModuleEntry, GetPluginFactory,
// VSTPluginMain, ...): C linkage and default visibility, since every layer is built with hidden
// visibility. The library's symbol list (kelvory_plugin_library) must name it as well.
#define KELVORY_ENTRY_POINT extern "C" __attribute__((visibility("default")))
