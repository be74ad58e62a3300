#pragma once

#include <cstdint>

class YXMLItem;

// The mark that the preset store sets on the root of every preset tree (bit 0 of the root's user
// flags): parameters without InPresets are neither written to nor read from such a tree, and
// envelopes rescale their points from the ranges stored with them.
constexpr std::uint8_t kPresetTreeMark = 0x01;

// Whether the root of the item's tree carries the mark.
bool IsInPresetTree(const YXMLItem& item);
