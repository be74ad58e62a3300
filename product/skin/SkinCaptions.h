#pragma once

#include <cstdint>

// What the skin writes beside the definition's controls and over its panels, in DejaVu Sans, each
// text centred in its box (background pixels, the right and bottom edges outside it). Captions name a control by its item's target;
// titles (bold, in the accent) name a panel and have no target. The main display's captions lie
// under its animated backdrop, so they are drawn on its description picture instead.
struct SkinCaption {
  const char* target;
  const char* text;
  std::int16_t left, top, right, bottom;
  std::int16_t height;  // font pixels
  bool onDisplay;
};

inline constexpr SkinCaption kSkinCaptions[] = {
    // Titles.
    {"", "Low Cut", 20, 230, 228, 262, 24, false},
    {"", "Low Shelf", 240, 434, 432, 466, 24, false},
    {"", "High Shelf", 1116, 434, 1322, 466, 24, false},
    // The main display.
    {"1", "Depth", 374, 82, 516, 112, 22, true},
    {"2", "Dark / Bright", 650, 82, 894, 112, 22, true},
    {"3", "Magic", 1017, 82, 1159, 112, 22, true},
    // Low cut, low and high shelf.
    {"www", "Website", 20, 172, 228, 200, 18, false},
    {"5", "Frequency", 20, 270, 228, 298, 20, false},
    {"6", "Side Kill", 20, 520, 228, 548, 20, false},
    {"7", "Slope", 20, 774, 228, 802, 20, false},
    {"graph", "Graph", 20, 955, 130, 989, 18, false},
    {"8", "Gain", 240, 520, 432, 548, 20, false},
    {"9", "Frequency", 240, 774, 432, 802, 20, false},
    {"18", "Gain", 1116, 520, 1322, 548, 20, false},
    {"19", "Frequency", 1116, 774, 1322, 802, 20, false},
    // The band faders by their frequencies, the side/mid knobs under them.
    {"10", "100 Hz", 459, 438, 540, 466, 19, false},
    {"11", "200 Hz", 540, 438, 621, 466, 19, false},
    {"12", "400 Hz", 621, 438, 702, 466, 19, false},
    {"13", "800 Hz", 702, 438, 782, 466, 19, false},
    {"14", "1.6 kHz", 782, 438, 863, 466, 19, false},
    {"15", "3.2 kHz", 863, 438, 944, 466, 19, false},
    {"16", "6.4 kHz", 944, 438, 1025, 466, 19, false},
    {"17", "12 kHz", 1025, 438, 1106, 466, 19, false},
    {"20", "S/M", 459, 964, 540, 992, 17, false},
    {"21", "S/M", 540, 964, 621, 992, 17, false},
    {"22", "S/M", 621, 964, 702, 992, 17, false},
    {"23", "S/M", 702, 964, 782, 992, 17, false},
    {"24", "S/M", 782, 964, 863, 992, 17, false},
    {"25", "S/M", 863, 964, 944, 992, 17, false},
    {"26", "S/M", 944, 964, 1025, 992, 17, false},
    {"27", "S/M", 1025, 964, 1106, 992, 17, false},
    // History, comparison, presets and the output.
    {"undo", "Undo", 1348, 46, 1400, 72, 15, false},
    {"redo", "Redo", 1400, 46, 1450, 72, 15, false},
    {"a", "A", 1461, 46, 1507, 72, 17, false},
    {"b", "B", 1507, 46, 1555, 72, 17, false},
    {"copyab", "Copy", 1578, 46, 1648, 72, 17, false},
    {"28", "AGC", 1660, 46, 1730, 72, 17, false},
    {"presetprev", "Previous", 1350, 182, 1450, 206, 17, false},
    {"presets", "Preset", 1450, 182, 1560, 206, 17, false},
    {"presetnext", "Next", 1560, 182, 1650, 206, 17, false},
    {"bypass", "Bypass", 1650, 182, 1746, 206, 17, false},
    // The input level's lamps under the presets, by their parameter's name.
    {"29", "Meter In", 1388, 350, 1704, 376, 17, false},
    {"4", "Output", 1360, 986, 1490, 1008, 18, false},
    {"29", "In", 1500, 918, 1576, 944, 18, false},
    {"30", "Out", 1631, 918, 1707, 944, 18, false},
};
