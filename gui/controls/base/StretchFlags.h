#pragma once

#include <cstdint>

// The answers of a control's GetCustomGUIFlags and a layout's GetStretchFlags: which extra room
// the control, or the content of the layout, can use.
inline constexpr std::uint8_t kStretchesWidth = 0x01;
inline constexpr std::uint8_t kStretchesHeight = 0x02;
inline constexpr std::uint8_t kStretchesBoth = kStretchesWidth | kStretchesHeight;
