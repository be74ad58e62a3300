#pragma once

#include <cstdint>

class CustomPlugin;

// The product's factory presets: each one the public multiparameters at their defaults with a few
// moved, written as a ".preset" file into the user's preset folder (sub-folders for the groups).
// The build writes them once into a folder of its own, from which they are installed as the
// shared copy. Returns the number written; a failing write raises.
std::int32_t WriteFactoryPresets(CustomPlugin& plugin);
