#pragma once

#include <cstdint>

#include "foundation/streams/YStream.h"

// A write-only stream that digests everything written to it, so code that already produces its
// data as a stream (a definition block, a file copy) gets a digest by writing the same bytes here.
// Use: Reset, Write any number of times, Finish once, then WriteDigest; a new digest needs Reset.
class YHashStream : public YStream {
 public:
  virtual void Reset() = 0;
  // Completes the digest; it can be read from then on.
  virtual void Finish() = 0;
  // One Write of the digest bytes to out.
  virtual void WriteDigest(YStream& out) = 0;
  virtual std::int32_t GetDigestSize() = 0;
};
