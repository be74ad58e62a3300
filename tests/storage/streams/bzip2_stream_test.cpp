/*
 * Runs data through the bzip2 stream in both directions and compares the compressed bytes with
 * those of the bzip2 library itself. Further tests cover the block size, damaged input and calls
 * made in the wrong state. Writing goes from Open through Write and Finish to Close, and the last
 * test leaves that order on purpose to see which error each step raises.
 */
#include "storage/streams/YBZIP2Stream.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>

#include "support/Bytes.h"
#include "support/CompressedStreams.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"

namespace bzip2_stream_test {

namespace {

// The piecewise helpers take a function that can set up the stream; this one has nothing to set.
void NothingToConfigure(YBZIP2Stream&) {}

std::string Compress(const std::string& data, std::int32_t setting = 100) {
  return CompressInPieces<YBZIP2Stream>(data, setting, 1, 30000, NothingToConfigure);
}

std::string Decompress(const std::string& compressed) {
  return DecompressInPieces<YBZIP2Stream>(compressed, 2, NothingToConfigure);
}

TEST(BZIP2Stream, RoundTripsAndMatchesTheLibraryAtBlockSizeNine) {
  // The sizes step across 4096, and the random mebibyte is larger than one block of 900,000 bytes,
  // so it needs more than one.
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
    // The library promises that its output fits in the input size plus one percent plus 600 bytes,
    // so the call below cannot run out of room.
    unsigned size = static_cast<unsigned>(data.size() + data.size() / 100 + 600);
    std::string reference(size, '\0');
    // Block size 9 and work factor 30 have to agree with the stream's settings for equal bytes.
    // The size goes in as the room available and comes back as the length used.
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
  // The results fit setting * 9 / 100, cut to a whole number and held at 9: 50 gives 4.5 and so 4.
  // A setting of 5 gives 0, which the library does not accept as a block size.
  EXPECT_EQ(Compress("abc", 50).substr(0, 4), "BZh4");
  RecordingStream sink;
  YBZIP2Stream stream;
  ExpectYException([&] { stream.Open(&sink, true, 5); }, "Could not initialize deflating.", kErrorCannotOpen);
  // After the failed open the stream no longer refers to the sink.
  EXPECT_EQ(stream.GetSubstream(), nullptr);
}

TEST(BZIP2Stream, TruncatedDataRunsDryAndCorruptDataRaisesDataError) {
  const std::string compressed = Compress(RandomBytes(50000, 10));
  ExpectCutsAndFlipsRejected<YBZIP2Stream>(compressed, {0, 3, compressed.size() / 2, compressed.size() - 1},
                                           {0, compressed.size() / 2});
}

TEST(BZIP2Stream, MisuseRaisesInsteadOfTouchingTheLibraryState) {
  RecordingStream sink;
  YBZIP2Stream stream;
  char buffer[16];
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  stream.Open(&sink, true, 100);
  ExpectYException([&] { stream.Read(buffer, 1); }, "The compressed stream is not open for reading.",
                   kErrorNotInitialized);
  stream.Write("abc", 3);
  YStream& base = stream;
  // The data is not finished, so closing raises instead of dropping its end. The stream stays
  // open, and Finish still works afterwards.
  ExpectYException([&] { static_cast<YBZIP2Stream&>(base).Close(); }, "BZIP2 stream has not been terminated.",
                   kErrorStreamData);
  stream.Finish();
  // Finish ends the writing even before Close; another Write or Finish is refused.
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  ExpectYException([&] { stream.Finish(); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  stream.Close();
  ReadOnlyStream source(sink.bytes);
  stream.Open(&source, false, 100);
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  // Sixteen bytes are asked for and the three of "abc" come back; the next read gives 0 for the
  // end.
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
  // Opening on no stream raises nothing and lets go of the source.
  stream.Open(nullptr, false, 100);
  EXPECT_EQ(stream.GetSubstream(), nullptr);
  {
    // Destroyed with its data unfinished. Unlike Close, this must not raise, as an exception
    // leaving a destructor would normally end the program.
    YBZIP2Stream unfinished;
    unfinished.Open(&sink, true, 100);
    unfinished.Write("abc", 3);
  }
}

}  // namespace

}  // namespace bzip2_stream_test
