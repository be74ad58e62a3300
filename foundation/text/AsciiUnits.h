#pragma once

// The ASCII classes of a UTF-16 unit, where a reader's syntax is ASCII whatever the text around it.

inline constexpr bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
inline constexpr bool IsAsciiUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
inline constexpr bool IsAsciiLower(char16_t unit) { return unit >= u'a' && unit <= u'z'; }
inline constexpr bool IsAsciiLetter(char16_t unit) { return IsAsciiUpper(unit) || IsAsciiLower(unit); }
inline constexpr bool IsAsciiLetterOrDigit(char16_t unit) { return IsAsciiLetter(unit) || IsAsciiDigit(unit); }
