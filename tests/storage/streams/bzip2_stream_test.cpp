#include "storage/streams/YBZIP2Stream.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/Bytes.h"
#include "support/ExpectRaises.h"
#include "support/TestStreams.h"

namespace {

std::string Compress(const std::string& data, std::int32_t setting = 100, std::uint32_t seed = 1) {
  RecordingStream sink;
  YBZIP2Stream stream;
  stream.Open(&sink, true, setting);
  std::mt19937 random(seed);
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t piece = std::min<std::size_t>(data.size() - at, 1 + random() % 30000);
    stream.Write(data.data() + at, static_cast<std::int64_t>(piece));
    at += piece;
  }
  EXPECT_EQ(stream.GetPosition(), static_cast<std::int64_t>(data.size()));
  stream.Finish();
  stream.Close();
  return sink.bytes;
}

std::string Decompress(const std::string& compressed, std::uint32_t seed = 2) {
  ReadOnlyStream source(compressed);
  YBZIP2Stream stream;
  stream.Open(&source, false, 100);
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
  stream.Close();
  return out;
}

TEST(BZIP2Stream, RoundTripsAndMatchesTheLibraryAtBlockSizeNine) {
  const std::string cases[] = {"",
                               "x",
                               RandomBytes(4095, 3),
                               RandomBytes(4096, 4),
                               RandomBytes(4097, 5),
                               RandomBytes(1 << 20, 6),
                               std::string(1 << 20, '\0')};
  for (const std::string& data : cases) {
    const std::string compressed = Compress(data);
    EXPECT_TRUE(Decompress(compressed) == data) << data.size();
    unsigned size = static_cast<unsigned>(data.size() + data.size() / 100 + 600);
    std::string reference(size, '\0');
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(reference.data(), &size, const_cast<char*>(data.data()),
                                       static_cast<unsigned>(data.size()), 9, 0, 30),
              BZ_OK);
    reference.resize(size);
    EXPECT_TRUE(compressed == reference) << data.size();
  }
}

TEST(BZIP2Stream, SettingGivesTheBlockSize) {
  // The block size is the fourth byte of the stream header "BZh9".
  EXPECT_EQ(Compress("abc", 100).substr(0, 4), "BZh9");
  EXPECT_EQ(Compress("abc", 1000).substr(0, 4), "BZh9");
  EXPECT_EQ(Compress("abc", 50).substr(0, 4), "BZh4");
  RecordingStream sink;
  YBZIP2Stream stream;
  ExpectRaises([&] { stream.Open(&sink, true, 5); }, "Could not initialize deflating.", kErrorCannotOpen);
  EXPECT_EQ(stream.GetSubstream(), nullptr);
}

TEST(BZIP2Stream, TruncatedDataRunsDryAndCorruptDataRaisesDataError) {
  const std::string compressed = Compress(RandomBytes(50000, 10));
  char buffer[4096];
  for (std::size_t keep : {std::size_t{0}, std::size_t{3}, compressed.size() / 2, compressed.size() - 1}) {
    ReadOnlyStream source(compressed.substr(0, keep));
    YBZIP2Stream stream;
    stream.Open(&source, false, 100);
    ExpectRaises(
        [&] {
          while (stream.Read(buffer, sizeof buffer) > 0) {
          }
        },
        "Source compressed stream has invalid content.", kErrorGeneral);
  }
  for (std::size_t at : {std::size_t{0}, compressed.size() / 2}) {
    std::string corrupt = compressed;
    corrupt[at] ^= 0x55;
    ReadOnlyStream source(corrupt);
    YBZIP2Stream stream;
    stream.Open(&source, false, 100);
    ExpectRaises(
        [&] {
          while (stream.Read(buffer, sizeof buffer) > 0) {
          }
        },
        "Source compressed stream has invalid content.", kErrorStreamData);
  }
}

TEST(BZIP2Stream, MisuseRaisesInsteadOfTouchingTheLibraryState) {
  RecordingStream sink;
  YBZIP2Stream stream;
  char buffer[16];
  ExpectRaises([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  stream.Open(&sink, true, 100);
  ExpectRaises([&] { stream.Read(buffer, 1); }, "The compressed stream is not open for reading.", kErrorNotInitialized);
  stream.Write("abc", 3);
  YStream& base = stream;
  ExpectRaises([&] { static_cast<YBZIP2Stream&>(base).Close(); }, "BZIP2 stream has not been terminated.",
               kErrorStreamData);
  stream.Finish();
  ExpectRaises([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  ExpectRaises([&] { stream.Finish(); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  stream.Close();
  ReadOnlyStream source(sink.bytes);
  stream.Open(&source, false, 100);
  ExpectRaises([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
  stream.Open(nullptr, false, 100);
  EXPECT_EQ(stream.GetSubstream(), nullptr);
  {
    YBZIP2Stream unfinished;
    unfinished.Open(&sink, true, 100);
    unfinished.Write("abc", 3);
  }
}

}  // namespace
