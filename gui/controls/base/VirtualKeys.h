/*
 * Gives compile-time names to key codes, numbered as Windows numbers its virtual keys.
 */
#pragma once

#include <cstdint>

// The virtual-key codes that input events carry in their key field.
namespace virtual_keys {

constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kTab = 9;
constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kSpace = 32;
constexpr std::int32_t kPageUp = 33;
constexpr std::int32_t kPageDown = 34;
constexpr std::int32_t kEnd = 35;
constexpr std::int32_t kHome = 36;
// The four arrows are consecutive, so a range test from kLeft to kDown covers them.
constexpr std::int32_t kLeft = 37;
constexpr std::int32_t kUp = 38;
constexpr std::int32_t kRight = 39;
constexpr std::int32_t kDown = 40;
constexpr std::int32_t kDelete = 46;
// Letter codes equal the upper-case ASCII character, whichever case is typed.
constexpr std::int32_t kA = 65;
constexpr std::int32_t kC = 67;
constexpr std::int32_t kH = 72;
constexpr std::int32_t kV = 86;
constexpr std::int32_t kF1 = 112;

}  // namespace virtual_keys
