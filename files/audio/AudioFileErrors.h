#pragma once

#include <cstdint>

class YStream;

// "Invalid file contents. " followed by text, code 0x100: the content errors of the WAV, AIFF and
// YAF readers.
[[noreturn]] void ThrowInvalidFileContents(const char* text);

// Reads exactly length bytes; false when the stream had fewer. (Not ReadExactly: the image
// readers' function of that name throws, and a program linking both layers holds one of them.)
bool ReadWhole(YStream& stream, void* buffer, std::int64_t length);
// Seeks forward from the current position; never backwards.
void SkipForward(YStream& stream, std::int64_t count);
// The bytes between the position and the end of the stream.
std::int64_t RemainingBytes(YStream& stream);
