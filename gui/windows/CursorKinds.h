#pragma once

#include <cstdint>

// The framework's cursor kinds, as a control's GetCursorShape gives them; the window system shows
// each as its desktop shape.
inline constexpr std::int32_t kCursorArrow = 0;
inline constexpr std::int32_t kCursorWait = 1;
inline constexpr std::int32_t kCursorCross = 2;
inline constexpr std::int32_t kCursorText = 3;
inline constexpr std::int32_t kCursorHand = 4;
inline constexpr std::int32_t kCursorNo = 5;
inline constexpr std::int32_t kCursorPen = 6;
inline constexpr std::int32_t kCursorMove = 9;
inline constexpr std::int32_t kCursorResizeCorner = 10;
inline constexpr std::int32_t kCursorUpDown = 11;
inline constexpr std::int32_t kCursorLeftRight = 12;
inline constexpr std::int32_t kCursorHidden = 13;
inline constexpr std::int32_t kCursorPin = 14;
