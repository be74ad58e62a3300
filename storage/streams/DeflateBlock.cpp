#include "storage/streams/DeflateBlock.h"

#include <zlib.h>

#include <algorithm>

#include "storage/streams/CompressedStreamErrors.h"

namespace {

// The smallest window of 2^9 to 2^15 bytes that holds the whole block.
int WindowBitsFor(std::int64_t count) {
  int bits = 9;
  while (bits < 15 && (std::int64_t{1} << bits) < count) ++bits;
  return bits;
}

}  // namespace

YBuffer DeflateBlock(const void* bytes, std::int64_t count) {
  count = std::max<std::int64_t>(count, 0);
  // One call of the library takes at most 4 GiB.
  if (count > std::int64_t{0xFFFFFFFF} - 1024) ThrowCompressionError(Z_BUF_ERROR);
  const int windowBits = WindowBitsFor(count);
  // A hash table of a quarter of the window's entries, as the library's defaults keep it.
  const int memoryLevel = std::clamp(windowBits - 7, 1, 8);
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    ThrowCompressionInitError(true);
  }
  const auto bound = static_cast<std::int64_t>(deflateBound(&stream, static_cast<uLong>(count)));
  YBuffer packed;
  packed.SetSize(bound);
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
  stream.avail_in = static_cast<uInt>(count);
  stream.next_out = packed.GetData();
  stream.avail_out = static_cast<uInt>(bound);
  const int result = deflate(&stream, Z_FINISH);
  const std::int64_t produced = bound - static_cast<std::int64_t>(stream.avail_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) ThrowCompressionError(result);
  packed.SetSize(produced);
  return packed;
}
