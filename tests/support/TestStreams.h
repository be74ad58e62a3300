#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/streams/YStream.h"

// A forward-only source that implements nothing but Read, handing out at most `piece` bytes per
// call: every other operation takes the generic path of YStream.
class ReadOnlyStream : public YStream {
 public:
  explicit ReadOnlyStream(std::string bytes, std::int64_t piece = 1 << 30) : bytes(std::move(bytes)), piece(piece) {}

  std::int64_t Read(void* buffer, std::int64_t length) override {
    const std::int64_t count = std::min({length, piece, static_cast<std::int64_t>(bytes.size()) - offset});
    if (count <= 0) return 0;
    std::memcpy(buffer, bytes.data() + offset, static_cast<std::size_t>(count));
    offset += count;
    ++reads;
    return count;
  }

  std::int64_t Consumed() const { return offset; }
  int Reads() const { return reads; }

 private:
  std::string bytes;
  std::int64_t piece;
  std::int64_t offset = 0;
  int reads = 0;
};

// A sink that implements nothing but Write and records every call.
class RecordingStream : public YStream {
 public:
  void Write(const void* data, std::int64_t length) override {
    bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
    writes.push_back(length);
  }

  std::string bytes;
  std::vector<std::int64_t> writes;
};
