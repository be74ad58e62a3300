#pragma once

#include <cstdint>

// Bounds that every reader of stored trees keeps, so that a hostile chunk or preset costs a clear
// error instead of the host's stack or memory. Both lie far beyond any tree the system writes.

// Levels of items, the root being level 1.
inline constexpr std::int32_t kMaxTreeDepth = 1024;
// Bytes that one compressed tree may inflate to.
inline constexpr std::int64_t kMaxInflatedTreeBytes = std::int64_t{256} << 20;

// "Invalid file contents. Items are nested more than 1024 levels deep." (code 0x100)
[[noreturn]] void ThrowTreeTooDeep();
// "Invalid file contents. The data inflates to more than 256 MiB." (code 0x100)
[[noreturn]] void ThrowInflatedTooLarge();
