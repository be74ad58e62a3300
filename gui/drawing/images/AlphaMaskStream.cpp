// The "MASK" stream of YAlphaMask.
#include <cstring>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/files/StreamReading.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "storage/streams/YZLIBStream.h"

namespace {

std::int32_t ReadInt32(YStream& stream) {
  std::uint8_t bytes[4];
  ReadOrThrow(stream, bytes, 4);
  return ReadInt32LE(bytes);
}

[[noreturn]] void ThrowInvalid() { throw YException(YString("Alphamask stream content is invalid.")); }

}  // namespace

// Reads the four magic bytes, width, height, two integers that are dropped, then one coverage byte
// per pixel. The mask itself changes only in the final Adopt, so a stream that throws earlier
// leaves it as it was.
void YAlphaMask::LoadFromStream(YStream& stream) {
  char magic[4];
  ReadOrThrow(stream, magic, 4);
  if (std::memcmp(magic, "MASK", 4) != 0) ThrowInvalid();
  const std::int32_t newWidth = ReadInt32(stream);
  const std::int32_t newHeight = ReadInt32(stream);
  ReadInt32(stream);
  ReadInt32(stream);
  // 0 x 0 is a valid empty mask and ends in Adopt with a null buffer; a negative count from the
  // limit check is refused.
  const bool empty = newWidth == 0 && newHeight == 0;
  const std::int64_t count = empty ? 0 : LimitedPixelCount(newWidth, newHeight);
  if (count < 0) ThrowInvalid();
  // Read in pieces, so that a stream promising more than it holds costs only what it held.
  constexpr std::int64_t kPiece = 1 << 16;
  std::vector<std::uint8_t> bytes;
  // 150000 bytes, for example, arrive as 65536, 65536 and 18928.
  while (static_cast<std::int64_t>(bytes.size()) < count) {
    const std::int64_t done = static_cast<std::int64_t>(bytes.size());
    const std::int64_t piece = std::min(kPiece, count - done);
    bytes.resize(static_cast<std::size_t>(done + piece));
    ReadOrThrow(stream, bytes.data() + done, piece);
  }
  std::uint8_t* loaded = nullptr;
  if (count > 0) {
    loaded = new std::uint8_t[static_cast<std::size_t>(count)];
    std::memcpy(loaded, bytes.data(), static_cast<std::size_t>(count));
  }
  Adopt(loaded, newWidth, newHeight);
}

// A failed compressed attempt, even one that inflates but lacks the magic, falls through to a
// fresh stream from the first byte. This works because LoadFromStream leaves the mask alone until
// it has succeeded; an exception from the second attempt reaches the caller.
void YAlphaMask::LoadFromMemory(const void* data, std::int64_t count, bool compressed) {
  if (compressed) {
    try {
      YMemoryStream source;
      source.Attach(data, count);
      YZLIBStream inflating;
      inflating.Open(&source, false, 100);
      LoadFromStream(inflating);
      return;
    } catch (const YException&) {
      // Data flagged as compressed that is not: read it as it is.
    }
  }
  YMemoryStream source;
  source.Attach(data, count);
  LoadFromStream(source);
}
