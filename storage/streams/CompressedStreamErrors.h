#pragma once

#include <cstdint>

// The messages both compressing streams raise.

// "Could not initialize deflating." / "Could not initialize inflating." (code 0x101).
[[noreturn]] void ThrowCompressionInitError(bool compress);
// "Source compressed stream has invalid content.": code 0 when the substream ran dry, 0x100 for
// corrupt data.
[[noreturn]] void ThrowInvalidCompressedContent(std::int32_t code);
// "Data could not be compressed."
[[noreturn]] void ThrowCompressionError(std::int32_t code);
// Write or Finish on a stream that is not compressing, Read on one that is not decompressing
// (code 0x102): the library state is gone or belongs to the other direction.
[[noreturn]] void ThrowNotOpenForWriting();
[[noreturn]] void ThrowNotOpenForReading();
