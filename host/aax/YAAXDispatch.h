#pragma once

#include "host/aax/YAAXDescription.h"

class AAX_CEffectGUI;
class AAX_CEffectParameters;
class YAudioPluginAAXAdapter;

// The entries by which the AAX services are reached with a module name; the library exports them
// under their own names (YAAXDispatchCreateInstance, YAAXDispatchCreateGUI,
// YAAXDispatchGetPluginInformation and YAAXProcessCallback).

// Fills the information from a temporary plug-in of the product, which is never bound to a host.
void YAAXGetPluginInformation(const char* moduleName, const char* pluginName, YAAXPluginInformation* information);
// A new adapter with a new plug-in of the product; null when either cannot be made.
YAudioPluginAAXAdapter* YAAXCreateInstance(const char* moduleName, const char* pluginName);

// The effect's creation callbacks: an instance and a GUI of the module "Kelvory".
AAX_CEffectParameters* YAAXCreateEffectParameters();
AAX_CEffectGUI* YAAXCreateEffectGUI();
