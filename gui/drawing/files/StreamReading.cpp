/*
 * Builds whole reads and forward skips on a stream that may hand out its bytes in pieces, and puts
 * little-endian integers together from bytes.
 */
#include "gui/drawing/files/StreamReading.h"

#include <algorithm>

#include "foundation/streams/YStream.h"

std::int64_t ReadAvailable(YStream& stream, void* buffer, std::int64_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t got = stream.Read(bytes + done, count - done);
    // Zero and negative results both end the loop, so a failed read looks like the end of the
    // stream.
    if (got <= 0) break;
    done += got;
  }
  return done;
}

void ReadOrThrow(YStream& stream, void* buffer, std::int64_t count) {
  if (ReadAvailable(stream, buffer, count) < count) ThrowReadError();
}

void SkipBytes(YStream& stream, std::int64_t count) {
  std::uint8_t scratch[4096];
  while (count > 0) {
    // Skipping 10000 bytes reads pieces of 4096, 4096 and 1808.
    const std::int64_t piece = std::min<std::int64_t>(count, sizeof scratch);
    ReadOrThrow(stream, scratch, piece);
    count -= piece;
  }
}

std::int32_t ReadInt32LE(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

std::uint16_t ReadUInt16LE(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
