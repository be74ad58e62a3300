#pragma once

#include <cstdint>

class YStream;

// Reads exactly count bytes, however the stream splits them; a stream that ends first raises
// "Could not read the required data from stream.".
void ReadOrThrow(YStream& stream, void* buffer, std::int64_t count);
// Reads up to count bytes; fewer only where the stream ends.
std::int64_t ReadAvailable(YStream& stream, void* buffer, std::int64_t count);
// Reads and drops count bytes: forward skips that also work on streams that cannot seek.
void SkipBytes(YStream& stream, std::int64_t count);
std::int32_t ReadInt32LE(const std::uint8_t* bytes);
std::uint16_t ReadUInt16LE(const std::uint8_t* bytes);
