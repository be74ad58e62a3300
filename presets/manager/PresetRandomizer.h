#pragma once

#include <cstdint>

class YXMLItem;

// How many presets the randomizer merges into the first one drawn from folder, remaining being
// the candidates left: none with "Merge" 0; "Iterations" when the folder has it as a number (none
// when 0 or less); else, from "Randomizer Multi", the larger of min(remaining, 3) and min(remaining / 2, 8),
// otherwise remaining^0.4 truncated, at most 7 and at least 1.
std::int64_t RandomizerMergeCount(const YXMLItem& folder, std::int64_t remaining, bool multi);
