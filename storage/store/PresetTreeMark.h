#pragma once

#include <cstdint>

class YXMLItem;

// The mark that the preset store sets on the root of every preset tree (bit 0 of the root's user
// flags): parameters without InPresets are neither written to nor read from such a tree, and
// envelopes rescale their points from the ranges stored with them.
constexpr std::uint8_t kPresetTreeMark = 0x01;

// Set beside the preset mark (bit 1) on a whole-settings load made from settings that are no
// preset (pasted settings, a settings file): the objects that presets leave out load from it too.
constexpr std::uint8_t kKeptOutObjectsMark = 0x02;

// Set beside the preset mark (bit 2) by the preset randomizer while its owner loads the random
// setting: the stores of contained plug-ins load it as the preset it is, where those of a plain
// preset read their whole settings (YAudioPlugin::StoreNested).
constexpr std::uint8_t kRandomLoadNestedMark = 0x04;

// Whether the root of the item's tree carries the mark.
bool IsInPresetTree(const YXMLItem& item);
// Whether the root of the item's tree carries the preset mark without kKeptOutObjectsMark.
bool LeavesOutKeptObjects(const YXMLItem& item);
