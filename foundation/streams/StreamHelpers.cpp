#include "foundation/streams/StreamHelpers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/AppendGenerated.h"
#include "foundation/text/YFormatter.h"

namespace {

void AppendBytes(YString& text, const std::uint8_t* bytes, std::int64_t count) {
  AppendGenerated(text, count, [bytes](std::int32_t i) -> char16_t { return bytes[i]; });
}

// Hands on what is left of the stream, a block at a time.
template <class OnBlock>
void ForEachBlock(YStream& stream, OnBlock onBlock) {
  std::uint8_t block[256];
  std::int64_t got;
  while ((got = stream.Read(block, sizeof block)) >= 1) onBlock(block, got);
}

}  // namespace

std::int64_t CopyStream(YStream& source, YStream& target, std::int64_t count) {
  constexpr std::int64_t kBlock = 65536;
  // A copy of a few bytes (a stored value) goes through the stack: a heap block of the full size,
  // taken and freed on every call, has the allocator merge all its small free blocks each time.
  constexpr std::int64_t kStackBlock = 2048;
  std::uint8_t small[kStackBlock];
  std::unique_ptr<std::uint8_t[]> large;
  std::uint8_t* block = small;
  if (count > kStackBlock) {
    // Only what a read filled is written.
    large = std::make_unique_for_overwrite<std::uint8_t[]>(kBlock);
    block = large.get();
  }
  std::int64_t copied = 0;
  while (count > 0) {
    const std::int64_t got = source.Read(block, std::min(count, kBlock));
    if (got > 0) {
      target.Write(block, got);
      copied += got;
      count -= got;
    }
    if (got < kBlock) break;
  }
  return copied;
}

bool ReadTextLine(YStream& stream, YString& line) {
  line = YString();
  char piece[256];
  std::int32_t result;
  bool first = true;
  do {
    result = stream.ReadLine(piece, sizeof piece);
    // The memory stream stores 0 bytes inside a line; a piece ends at its first one.
    const std::size_t length = std::strlen(piece);
    if (first && result == 2 && length == 0) return false;
    AppendBytes(line, reinterpret_cast<const std::uint8_t*>(piece), static_cast<std::int64_t>(length));
    first = false;
  } while (result == 1);
  return true;
}

YString ReadTextLineRequired(YStream& stream) {
  YString line;
  if (!ReadTextLine(stream, line)) throw YException("Could not load a line from stream.", kErrorStreamData);
  return line;
}

YString& ReadStreamText(YStream& stream, YString& text, bool rewind) {
  if (rewind) stream.Seek(0, 0);
  text = YString();
  ForEachBlock(stream, [&text](const std::uint8_t* block, std::int64_t got) {
    AppendGenerated(text, got, [block](std::int32_t i) -> char16_t { return block[i] == 0 ? u'\n' : block[i]; });
  });
  text.RemoveControlCharacters();
  return text;
}

YString& ReadStreamHex(YStream& stream, YString& text, bool rewind) {
  if (rewind) stream.Seek(0, 0);
  text = YString();
  ForEachBlock(stream, [&text](const std::uint8_t* block, std::int64_t got) {
    AppendGenerated(text, 2 * got, [block](std::int32_t i) -> char16_t {
      const std::uint8_t byte = block[i / 2];
      return UpperHexDigit(i % 2 == 0 ? byte >> 4 : byte);
    });
  });
  return text;
}
