#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/ExpectException.h"
#include "support/TestStreams.h"

// Round-trip helpers shared by the tests of both compressing streams, which are used alike:
// Open, Write... Finish, Close; or Open, Read until 0, Close.

// Compresses data written in random pieces of 1 to maxPiece bytes; configure(stream) runs after Open.
template <class Stream, class Configure>
std::string CompressInPieces(const std::string& data, std::int32_t setting, std::uint32_t seed, std::size_t maxPiece,
                             Configure configure) {
  RecordingStream sink;
  Stream stream;
  stream.Open(&sink, true, setting);
  configure(stream);
  std::mt19937 random(seed);
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t piece = std::min<std::size_t>(data.size() - at, 1 + random() % maxPiece);
    stream.Write(data.data() + at, static_cast<std::int64_t>(piece));
    at += piece;
  }
  EXPECT_EQ(stream.GetPosition(), static_cast<std::int64_t>(data.size()));
  stream.Finish();
  stream.Close();
  return sink.bytes;
}

// Decompresses with random read sizes until Read returns 0; checks the end state on the way.
template <class Stream, class Configure>
std::string DecompressInPieces(const std::string& compressed, std::uint32_t seed, Configure configure) {
  ReadOnlyStream source(compressed);
  Stream stream;
  stream.Open(&source, false, 100);
  configure(stream);
  std::mt19937 random(seed);
  std::string out;
  std::string buffer(20000, '\0');
  for (;;) {
    const std::int64_t got = stream.Read(buffer.data(), 1 + random() % 20000);
    if (got == 0) break;
    out.append(buffer.data(), static_cast<std::size_t>(got));
  }
  EXPECT_TRUE(stream.IsEnd());
  EXPECT_EQ(stream.GetPosition(), static_cast<std::int64_t>(out.size()));
  char extra;
  EXPECT_EQ(stream.Read(&extra, 1), 0);
  stream.Close();
  return out;
}

// Opens a decompressing stream over the bytes and reads until it returns 0 (or raises).
template <class Stream>
void DecompressAll(const std::string& compressed) {
  ReadOnlyStream source(compressed);
  Stream stream;
  stream.Open(&source, false, 100);
  char buffer[4096];
  while (stream.Read(buffer, sizeof buffer) > 0) {
  }
}

// Compressed bytes cut short run the substream dry (code 0); a flipped byte is corrupt data (0x100).
template <class Stream>
void ExpectCutsAndFlipsRejected(const std::string& compressed, std::initializer_list<std::size_t> cuts,
                                std::initializer_list<std::size_t> flips) {
  for (std::size_t keep : cuts) {
    ExpectYException([&] { DecompressAll<Stream>(compressed.substr(0, keep)); },
                     "Source compressed stream has invalid content.", kErrorGeneral);
  }
  for (std::size_t at : flips) {
    std::string corrupt = compressed;
    corrupt[at] ^= 0x55;
    ExpectYException([&] { DecompressAll<Stream>(corrupt); }, "Source compressed stream has invalid content.",
                     kErrorStreamData);
  }
}
