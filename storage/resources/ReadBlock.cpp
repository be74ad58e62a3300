#include "storage/resources/ReadBlock.h"

#include <algorithm>

#include "foundation/streams/YStream.h"

YBuffer ReadBlock(YStream& stream, std::int64_t count) {
  constexpr std::int64_t kPiece = 0x10000;
  YBuffer block;
  std::int64_t filled = 0;
  while (filled < count) {
    const std::int64_t piece = std::min(count - filled, kPiece);
    // The block grows geometrically, and never beyond the count.
    if (filled + piece > block.GetSize()) block.SetSize(std::min(count, std::max(filled + piece, 2 * block.GetSize())));
    const std::int64_t got = stream.Read(block.GetData() + filled, piece);
    if (got <= 0) break;
    filled += std::min(got, piece);
  }
  block.SetSize(filled);
  return block;
}
