/*
 * Tests YZLIBStream, which deflates what is written to it into a substream and inflates what is
 * read from one. Zlib's own one-call functions serve as the yardstick: output must equal compress2
 * byte for byte, whatever the cuts, the level or the compressions before it. Control follows Open,
 * then Write or Read, then Finish for a compression, then Close; the misuse tests pin what happens
 * when a step is left out or repeated. Other tests cover the header check, the byte transform laid
 * over the compressed data, damaged input, and restart points inside a stream.
 */
#include "storage/streams/YZLIBStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory/TransformBytes.h"
#include "foundation/streams/YMemoryStream.h"
#include "support/Bytes.h"
#include "support/CompressedStreams.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"

namespace zlib_stream_test {

namespace {

std::string Compress(const std::string& data, std::int32_t setting = 100, bool transform = false) {
  return CompressInPieces<YZLIBStream>(data, setting, 1, 9000,
                                       [transform](YZLIBStream& stream) { stream.SetTransformEnabled(transform); });
}

std::string Decompress(const std::string& compressed, bool transform = false) {
  return DecompressInPieces<YZLIBStream>(compressed, 2,
                                         [transform](YZLIBStream& stream) { stream.SetTransformEnabled(transform); });
}

TEST(ZLIBStream, EmptyStreamAtSettingOneHundredIsEightBytes) {
  // Two header bytes, a final block holding just its end mark (03 00), and the four-byte Adler-32,
  // which is 1 for no data.
  EXPECT_EQ(Hex(Compress("")), "78 DA 03 00 00 00 00 01");
}

TEST(ZLIBStream, RoundTripsAndMatchesTheLibraryAtLevelNine) {
  const std::string cases[] = {"",
                               "x",
                               RandomBytes(4095, 3),
                               RandomBytes(4096, 4),
                               RandomBytes(4097, 5),
                               RandomBytes(1 << 20, 6),
                               std::string(1 << 20, '\0'),
                               std::string(300000, 'a') + RandomBytes(5000, 7),
                               // The largest sums of the check value, over several of its reductions.
                               std::string(200017, '\xFF'),
                               RandomBytes(65536 + 17, 14)};
  for (const std::string& data : cases) {
    const std::string compressed = Compress(data);
    EXPECT_EQ(Decompress(compressed), data) << data.size();
    // Deflate's output does not depend on how the input was cut, so it equals compress2's.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    // compressBound gives the worst case; compress2 then overwrites size with the real length, so
    // the string has to be cut to it before comparing.
    std::string reference(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(reference.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uLong>(data.size()), 9),
              Z_OK);
    reference.resize(size);
    // Compared inside EXPECT_TRUE, so a mismatch prints the size and not a megabyte of binary.
    EXPECT_TRUE(compressed == reference) << data.size();
  }
}

TEST(ZLIBStream, SettingGivesTheLevel) {
  const std::string data = std::string(5000, 'a') + RandomBytes(3000, 8);
  // The level is (setting - 1) / 10 in whole numbers, held to 0 through 9: 91 gives 90 / 10 = 9,
  // 90 gives 89 / 10 = 8, and 5 gives 0. Settings of -7 and 1000 land on the two ends.
  const std::pair<std::int32_t, int> rows[] = {{100, 9}, {91, 9}, {90, 8}, {61, 6}, {50, 4}, {31, 3}, {11, 1},
                                               {5, 0},   {1, 0},  {0, 0},  {-7, 0}, {1000, 9}};
  for (const auto& [setting, level] : rows) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string reference(size, '\0');
    compress2(reinterpret_cast<Bytef*>(reference.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), level);
    reference.resize(size);
    // The second header byte carries a hint of the level, so a wrong level can show here in
    // readable hex before the full comparison.
    EXPECT_EQ(Hex(Compress(data, setting).substr(0, 2)), Hex(reference.substr(0, 2))) << setting;
    EXPECT_TRUE(Compress(data, setting) == reference) << setting;
  }
}

// zlib's own one-call deflate of the bytes at that level.
std::string LibraryCompress(const std::string& data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string reference(size, '\0');
  compress2(reinterpret_cast<Bytef*>(reference.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), level);
  reference.resize(size);
  return reference;
}

// A compression may take over the deflate state an earlier one at its level left: whatever that
// one did (restart points, ending unfinished, running beside another) and whatever levels came
// between, the next writes the bytes a fresh state writes.
TEST(ZLIBStream, ACompressionWritesTheSameBytesWhateverTheOneBeforeItDid) {
  const std::string data = std::string(7000, 'b') + RandomBytes(9000, 15) + std::string(3000, 'c');
  struct Row {
    const char* before;
    std::function<void()> run;
  };
  const Row rows[] = {
      {"nothing", [] {}},
      {"level 9", [] { Compress(RandomBytes(20000, 16), 100); }},
      {"level 0", [] { Compress(RandomBytes(20000, 17), 1); }},
      {"restart points at level 3",
       [] {
         RecordingStream sink;
         YZLIBStream stream;
         // Setting 31 means level 3, one of the levels compared below, so the later compression
         // can meet this state.
         stream.Open(&sink, true, 31);
         for (int k = 0; k < 3; ++k) {
           stream.Write(RandomBytes(5000, 18 + k).data(), 5000);
           stream.FullFlush();
         }
         stream.Finish();
         stream.Close();
       }},
      {"ended unfinished at level 9",
       [] {
         RecordingStream sink;
         YZLIBStream stream;
         stream.Open(&sink, true, 100);
         // The stream goes out of scope with no Finish or Close, which leaves the deflate state in
         // the middle of its work.
         stream.Write(RandomBytes(30000, 21).data(), 30000);
       }},
      {"two at once",
       [] {
         RecordingStream first;
         RecordingStream second;
         YZLIBStream one;
         YZLIBStream other;
         // Both are open at the same time, so one kept state cannot serve the two; they also use
         // different levels, 9 and 3.
         one.Open(&first, true, 100);
         other.Open(&second, true, 31);
         one.Write(RandomBytes(8000, 22).data(), 8000);
         other.Write(RandomBytes(8000, 23).data(), 8000);
         one.Finish();
         other.Finish();
         one.Close();
         other.Close();
       }},
  };
  for (const Row& row : rows) {
    for (const auto& [setting, level] : {std::pair{31, 3}, std::pair{100, 9}, std::pair{1, 0}}) {
      // Run again for each level, so that the compression under test comes directly after it and
      // not after the previous comparison.
      row.run();
      EXPECT_TRUE(Compress(data, setting) == LibraryCompress(data, level)) << "after " << row.before << ", level " << level;
    }
  }
}

TEST(ZLIBStream, TheHeaderCheckAdmitsEveryLevelsStreamAndRefusesWhatCannotInflate) {
  const std::string data = RandomBytes(300, 9);
  // Steps of 10 reach every level: 0 and 10 give 0, 20 gives 1, and so on to 100, which gives 9.
  for (std::int32_t setting = 0; setting <= 100; setting += 10) {
    const std::string packed = Compress(data, setting);
    EXPECT_TRUE(YZLIBStream::CanStartStream(reinterpret_cast<const std::uint8_t*>(packed.data()), 2)) << setting;
  }
  // A zlib header read as a big-endian number must divide by 31. 78 9D is 30877 = 31 * 996 + 1 and
  // fails on that. The last three do divide, so each is refused for its own reason: method 9
  // instead of 8, a window of 2^(8 + 8) bytes, and the dictionary bit 0x20 in BB.
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {{"none", ""},
                 {"one byte", "\x78"},
                 {"check bits wrong", "\x78\x9d"},
                 {"not deflate", "\x79\x18"},
                 {"window beyond 32 KB", "\x88\x98"},
                 {"preset dictionary", "\x78\xbb"}};
  for (const auto& row : refused) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
    const auto size = static_cast<std::int64_t>(row.bytes.size());
    EXPECT_FALSE(YZLIBStream::CanStartStream(bytes, size)) << row.name;
    if (size > 0) {
      EXPECT_THROW(Decompress(row.bytes), YException) << row.name;
    }
  }
}

TEST(ZLIBStream, TransformedStreamsDifferAndRoundTrip) {
  const std::string data = RandomBytes(10000, 9) + std::string(10000, 'z');
  const std::string plain = Compress(data);
  const std::string transformed = Compress(data, 100, true);
  ASSERT_EQ(transformed.size(), plain.size());
  EXPECT_NE(transformed, plain);
  std::string undone = transformed;
  std::uint8_t state = kTransformInitialState;
  // One pass over the whole undoes what was applied piece by piece, so the stream must carry the
  // transform's state from one piece to the next.
  TransformBytes(reinterpret_cast<std::uint8_t*>(undone.data()), static_cast<std::int32_t>(undone.size()), &state);
  EXPECT_TRUE(undone == plain);
  EXPECT_TRUE(Decompress(transformed, true) == data);
}

TEST(ZLIBStream, TruncatedDataRunsDryWithCodeZeroAndCorruptDataRaisesDataError) {
  const std::string compressed = Compress(RandomBytes(50000, 10));
  // A header that fails its check; a flipped byte in the middle (random data is stored, so the
  // content changes) or in the trailing checksum, which the checksum catches.
  ExpectCutsAndFlipsRejected<YZLIBStream>(compressed, {0, 1, compressed.size() / 2, compressed.size() - 1},
                                          {0, compressed.size() / 2, compressed.size() - 1});
}

// Read to its end, a stream with a wrong trailer raises, unless its check value is skipped: then
// it gives the intact data.
TEST(ZLIBStream, ASkippedCheckValueReadsPastAWrongTrailer) {
  const std::string data = RandomBytes(50000, 11) + std::string(20000, 'x');
  std::string compressed = Compress(data);
  // Changes the lowest bit of the big-endian Adler-32 at the end; the deflate data before it stays
  // whole.
  compressed.back() = static_cast<char>(compressed.back() ^ 1);
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    YMemoryStream source;
    source.Attach(compressed.data(), static_cast<std::int64_t>(compressed.size()));
    YZLIBStream stream;
    stream.Open(&source, false, 100);
    if (skip) stream.SkipCheckValue();
    // Ten spare bytes keep the loop asking after the last data byte, so that reading gets as far
    // as the trailer; they would also show surplus output.
    std::string out(data.size() + 10, '\0');
    const auto readAll = [&] {
      std::int64_t total = 0;
      for (std::int64_t got; (got = stream.Read(out.data() + total, static_cast<std::int64_t>(out.size()) - total)) > 0;) total += got;
      return total;
    };
    if (!skip) {
      EXPECT_THROW(readAll(), YException);
      continue;
    }
    EXPECT_EQ(readAll(), static_cast<std::int64_t>(data.size()));
    EXPECT_TRUE(out.substr(0, data.size()) == data);
  }
}

// Full flushes between pieces keep one stream that inflates whole with its check value, and each
// flush is a restart point: inflating from the compressed size at that moment gives the rest.
TEST(ZLIBStream, EveryFullFlushIsARestartPointOfTheOneStream) {
  // The second piece goes on with the a's that end the first, so a match across the flush would
  // pay if the flush did not rule it out. The empty piece puts two flushes together, with the same
  // remaining data behind both.
  const std::string pieces[] = {RandomBytes(3000, 12) + std::string(9000, 'a'), std::string(70000, 'a'),
                                RandomBytes(20000, 13), "", std::string(5, 'b') + RandomBytes(5000, 12)};
  YMemoryStream packed;
  YZLIBStream stream;
  stream.Open(&packed, true, 100);
  std::vector<std::int64_t> restarts;
  std::string data;
  for (const std::string& piece : pieces) {
    if (!data.empty() || !restarts.empty()) stream.FullFlush();
    // The first point lies behind the two header bytes. Later ones must be taken after the flush
    // and before the next Write, when the substream holds everything up to the point and nothing
    // beyond it.
    restarts.push_back(restarts.empty() ? 2 : packed.GetSize());
    stream.Write(piece.data(), static_cast<std::int64_t>(piece.size()));
    data += piece;
  }
  stream.Finish();
  stream.Close();
  const std::string compressed(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
  EXPECT_TRUE(Decompress(compressed) == data);
  std::size_t before = 0;
  for (std::size_t i = 0; i < restarts.size(); ++i) {
    SCOPED_TRACE(i);
    YMemoryStream rest;
    rest.Attach(compressed.data() + restarts[i], static_cast<std::int64_t>(compressed.size()) - restarts[i]);
    YZLIBStream inflating;
    // Starts in raw deflate data with no header. The trailer's sum covers the data from the
    // beginning, so from a later point it cannot be held against what is read.
    inflating.OpenAtRestartPoint(&rest);
    std::string out(data.size() - before, '\0');
    std::int64_t total = 0;
    for (std::int64_t got; (got = inflating.Read(out.data() + total, static_cast<std::int64_t>(out.size()) - total)) > 0;) total += got;
    EXPECT_EQ(total, static_cast<std::int64_t>(data.size() - before));
    EXPECT_TRUE(out == data.substr(before));
    // Counts the data bytes ahead of the next point: 12000, then 82000, so at i = 2 the rest is
    // 107005 - 82000 = 25005 bytes.
    before += pieces[i].size();
  }
}

TEST(ZLIBStream, MisuseRaisesInsteadOfTouchingTheLibraryState) {
  RecordingStream sink;
  YZLIBStream stream;
  char buffer[16];
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  ExpectYException([&] { stream.Read(buffer, 1); }, "The compressed stream is not open for reading.",
                   kErrorNotInitialized);
  stream.Close();  // nothing open: nothing happens

  stream.Open(&sink, true, 100);
  ExpectYException([&] { stream.Read(buffer, 1); }, "The compressed stream is not open for reading.",
                   kErrorNotInitialized);
  ExpectYException([&] { stream.Write(buffer, -1); }, "Trying to write a block of negative size.", kErrorGeneral);
  stream.Write("abc", 3);
  // The failed Close changes nothing: the substream stays attached and Finish can still end the
  // data.
  ExpectYException([&] { stream.Close(); }, "ZLIB stream has not been terminated.", kErrorStreamData);
  EXPECT_EQ(stream.GetSubstream(), &sink);
  stream.Finish();
  // Finish ends writing at once, though the substream is held until Close.
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  ExpectYException([&] { stream.Finish(); }, "The compressed stream is not open for writing.", kErrorNotInitialized);
  stream.Close();
  EXPECT_EQ(stream.GetSubstream(), nullptr);
  ExpectYException([&] { stream.Finish(); }, "The compressed stream is not open for writing.", kErrorNotInitialized);

  // The sink holds one finished stream of abc: the refused writes left no trace, which the count
  // of 3 below confirms.
  ReadOnlyStream source(sink.bytes);
  stream.Open(&source, false, 100);
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);
  ExpectYException([&] { stream.Read(buffer, -1); }, "Trying to read a block of negative size.", kErrorGeneral);
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3);
  ExpectYException([&] { stream.GetSize(); }, "Service \"stream size detection\" is not implemented.",
                   kErrorNotImplemented);
  ExpectYException([&] { stream.Truncate(); }, "Service \"truncate stream\" is not implemented.", kErrorNotImplemented);
  EXPECT_TRUE(stream.IsOpen());
}

TEST(ZLIBStream, OpenWithoutSubstreamStaysClosedAndReopenStartsAfresh) {
  YZLIBStream stream;
  // A null substream is accepted without an exception; the stream then acts as closed, and Close
  // does nothing.
  stream.Open(nullptr, true, 100);
  EXPECT_EQ(stream.GetSubstream(), nullptr);
  stream.Close();
  ExpectYException([&] { stream.Write("x", 1); }, "The compressed stream is not open for writing.",
                   kErrorNotInitialized);

  const std::string compressed = Compress("hello world");
  ReadOnlyStream source(compressed + compressed);
  stream.Open(&source, false, 100);
  char buffer[32];
  EXPECT_EQ(stream.Read(buffer, 5), 5);
  EXPECT_EQ(stream.GetPosition(), 5);
  stream.Seek(3, 1);  // forward by reading
  EXPECT_EQ(stream.GetPosition(), 8);
  ExpectYException([&] { stream.Seek(0, 0); }, "Service \"backward seek in a stream\" is not implemented.",
                   kErrorNotImplemented);
  // Unlike a compression, reading may stop in mid-data: Open ends the old session itself and
  // counts from 0 again.
  stream.Open(&source, false, 100);  // a decompressing stream closes without complaint
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_FALSE(stream.IsEnd());
}

TEST(ZLIBStream, DestroyingAnUnfinishedCompressionWritesNothingMore) {
  RecordingStream sink;
  std::string written;
  {
    YZLIBStream stream;
    stream.Open(&sink, true, 100);
    stream.Write(RandomBytes(10000, 12).data(), 10000);
    // Copied inside the block, while the stream is alive, so that output from its destructor would
    // show as a difference.
    written = sink.bytes;
  }
  EXPECT_EQ(sink.bytes, written);
}

}  // namespace

}  // namespace zlib_stream_test
