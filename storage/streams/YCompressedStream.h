#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"

// What the compressing streams share: one direction per opening over a substream they never own,
// and the count of uncompressed bytes written or read so far. The library state is each stream's.
class YCompressedStream : public YStream {
 public:
  YStream* GetSubstream() override { return substream; }
  // The uncompressed bytes written or read so far.
  std::int64_t GetPosition() override { return total; }
  void Flush() override;
  bool IsEnd() override { return atEnd; }

 protected:
  // The start of every opening: the direction, the substream, nothing counted yet.
  void BeginOpening(YStream* target, bool compressing) {
    compress = compressing;
    substream = target;
    total = 0;
    atEnd = false;
  }

  bool compress = false;
  YStream* substream = nullptr;
  std::int64_t total = 0;
  bool atEnd = false;
};
