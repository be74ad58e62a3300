#pragma once

class YAudioPluginModular;
class YPluginDefinition;

// The named preset IDs of the definition: every "presetid" child (name case ignored) adds its
// required "name", the multiparameters its value lists (numbers from 1, separated by ",") and the
// modules of its "Modules" list (ids separated by ","), each registered under its id and stored in
// presets. Raises "Could not find required attribute ({0})." for a child without "name" and
// "Module with id {0} has not been found." for an unknown module.
void ReadPresetSections(YAudioPluginModular& plugin, YPluginDefinition& definition);
