/*
 * Checks the text codecs from lookup to output: finding one by name, reading lines through
 * YTextReader, writing them with WriteLine, and encoding from several threads. The parameterised
 * read test feeds the same bytes in pieces of different sizes and expects the same lines each
 * time, so no decoding state may get lost between refills. The streams are test doubles that hand
 * out given bytes, throw at the end of the data or record what arrives.
 */
#include "foundation/text/YTextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/YASCIICodec.h"
#include "foundation/text/YCodePageCodec.h"
#include "foundation/text/YTextReader.h"
#include "foundation/text/YUTF16Codec.h"
#include "foundation/text/YUTF8Codec.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

// The rows name codecs as they call themselves; FindTextCodec knows ASCII only by the empty name.
const YTextCodec& Codec(const char* name) {
  return std::string(name) == "ascii" ? YASCIICodec::Get() : FindTextCodec(YString::Literal(name));
}

TEST(TextCodec, FindTextCodecByNameOrAlias) {
  // Case and accents do not count, and a codec can answer to several names. The found column holds
  // what the codec calls itself, so ISO-8859-1 leads to windows-1252.
  const struct {
    YString name;
    const char* found;
  } rows[] = {
      {"", "ascii"},
      {"utf8", "utf8"},
      {"UTF-8", "utf8"},
      {"utf-16", "utf16"},
      {"UTF16", "utf16"},
      {"CP1252", "windows-1252"},
      {"cp1252", "windows-1252"},
      {"ISO-8859-1", "windows-1252"},
      {"iso 8859-8-i", "ISO-8859-8"},
      {"HP-ROMAN8", "roman8"},
      {"apple roman", "Apple Roman"},
      {"Latin10", "ISO-8859-16"},
      {Units(u"\u00FCtf-8"), "utf8"},  // accents are folded as well
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Printable(FindTextCodec(row.name).GetName()), row.found) << Printable(row.name);
  }
  // Compares addresses: the lookup must hand out the shared instance, not an equal one.
  EXPECT_EQ(&FindTextCodec("utf8"), &YUTF8Codec::Get());
  EXPECT_EQ(&FindTextCodec("KOI8-R"), &YCodePageCodec::Get(0));
  ExpectYException([] { FindTextCodec("latin9x"); }, "No codec found for encoding latin9x.", kErrorGeneral);
  // The start of a known name is not enough for a match.
  ExpectYException([] { FindTextCodec("utf"); }, "No codec found for encoding utf.", kErrorGeneral);
  ExpectYException([] { FindTextCodec("ascii"); }, "No codec found for encoding ascii.", kErrorGeneral);
}

// The bytes of text in each codec, and the lines read back through sources of every piece size.
struct LineCase {
  const char* codec;
  // A std::string, because some rows contain zero bytes, which would end a C string.
  std::string bytes;
  std::vector<std::string> lines;  // as UTF-8, then false
};

// GoogleTest picks this function up by its name to print a parameter. Hex keeps control and
// non-ASCII bytes readable.
void PrintTo(const LineCase& row, std::ostream* out) { *out << row.codec << " " << Hex(row.bytes); }

// UTF-16 bytes behind the byte-order mark.
std::string UTF16(const std::u16string& units) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : units) {
    // The low byte goes first, as the mark FF FE announces: U+20AC becomes AC 20.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

class TextCodecReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(TextCodecReadLine, SameLinesWhateverTheRefillSize) {
  const LineCase& row = GetParam();
  const YTextCodec& codec = Codec(row.codec);
  for (std::int64_t piece = 1; piece <= 8; ++piece) {
    // Pieces of 1 to 7 bytes split marks, CR LF pairs and multi-byte sequences across reads. The
    // last round allows 2^20 bytes, so the whole source fits into one read.
    ReadOnlyStream source(row.bytes, piece == 8 ? 1 << 20 : piece);
    YTextReader reader(source, codec, 5);
    YString line;
    for (const std::string& expected : row.lines) {
      ASSERT_TRUE(reader.ReadLine(line)) << "piece " << piece << ", line " << expected;
      EXPECT_EQ(StringOf(ConvertToUTF8(line, false)), expected) << "piece " << piece;
    }
    EXPECT_FALSE(reader.ReadLine(line)) << "piece " << piece;
    // The last line read was still in here, so the failing call must have cleared it. Asking once
    // more must fail as well.
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(reader.ReadLine(line)) << "piece " << piece;
  }
}

const std::string kLongLine(150, 'q');  // longer than two gathering blocks

// CR LF, LF and a zero byte each end a line. The last line needs no ending, and a closing LF
// starts no further line. A character cut off by the end of the data is dropped, as in a followed
// by E2 82. Literals with a zero byte pass their length, and the one with the UTF-8 mark is split
// because the a behind \xBF would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextCodecReadLine,
    testing::Values(LineCase{"ascii", "ab\r\ncd", {"ab", "cd"}}, LineCase{"ascii", "\n\n", {"", ""}},
                    LineCase{"ascii", "", {}}, LineCase{"ascii", "\r", {}},
                    LineCase{"ascii", std::string("x\0y\xE9", 4), {"x", "y\xC3\xA9"}},
                    LineCase{"ascii", kLongLine + "\n" + kLongLine, {kLongLine, kLongLine}},
                    LineCase{"utf8",
                             "\xEF\xBB\xBF"
                             "a\xC3\xA9\r\n\xF0\x9F\x98\x80\n",
                             {"a\xC3\xA9", "\xF0\x9F\x98\x80"}},
                    LineCase{"utf8", "\xC3\n\n", {"\x01"}},  // a LF inside a sequence only breaks it
                    LineCase{"utf8", "a\xE2\x82", {"a"}}, LineCase{"utf8", std::string("a\0b", 3), {"a", "b"}},
                    LineCase{"utf16", UTF16(u"ab\r\ncd"), {"ab", "cd"}},
                    LineCase{"utf16", UTF16(u"\u20AC\n\n\xD83D\xDE00"), {"\xE2\x82\xAC", "", "\xF0\x9F\x98\x80"}},
                    LineCase{"utf16", UTF16(u"ab") + "c", {"ab"}},
                    LineCase{"CP1252", "\x80\r\n\x81", {"\xE2\x82\xAC", "\xEF\xBF\xBD"}},
                    LineCase{"KOI8-R", "\xC1\xC2\n", {"\xD0\xB0\xD0\xB1"}}));

TEST(TextCodec, ReaderRunsTheHeaderStepAndCanSwitchCodecs) {
  // UTF-8 bytes follow right behind the UTF-16 line feed, so the switch works only if the first
  // codec has decoded nothing past its own line.
  ReadOnlyStream source(UTF16(u"x\n") + "caf\xC3\xA9\n");
  YTextReader reader(source, FindTextCodec("utf16"));
  YString line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(Printable(line), "x");
  reader.SetCodec(FindTextCodec("utf8"));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(Printable(line), "caf\\u00E9");
  ReadOnlyStream noMark("x\n");
  // The header step runs in the constructor, so a missing mark raises before any ReadLine.
  ExpectYException([&] { YTextReader bad(noMark, FindTextCodec("utf16")); }, "Invalid UTF8 header.", kErrorGeneral);
}

// A source whose read fails after some bytes: the failure ends the data like the end itself.
class FailingStream : public ReadOnlyStream {
 public:
  using ReadOnlyStream::ReadOnlyStream;
  std::int64_t Read(void* buffer, std::int64_t length) override {
    const std::int64_t got = ReadOnlyStream::Read(buffer, length);
    // Data passes through unchanged; only the call that would report the end with 0 throws
    // instead.
    if (got == 0) throw YException("Disk on fire.", kErrorStreamData);
    return got;
  }
};

TEST(TextCodec, ReadFailuresEndTheDataQuietly) {
  // The second line has no line feed, so the reader meets the exception while gathering it and
  // must still deliver it.
  FailingStream source("one\ntwo");
  YTextReader reader(source, FindTextCodec("utf8"));
  YString line;
  EXPECT_TRUE(reader.ReadLine(line));
  EXPECT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(Printable(line), "two");
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST(TextCodec, WriteLineAppendsOneLineFeed) {
  // The line feed is written in the codec's own encoding, so it takes two bytes in utf16, and no
  // byte-order mark is added.
  const struct {
    const char* codec;
    YString text;
    std::string bytes;
  } rows[] = {
      {"ascii", "ab", "ab\n"},
      {"utf8", Units(u"\u00E9"), "\xC3\xA9\n"},
      {"utf8", Units(u"a\xD800"), "a\n"},  // an unpaired surrogate at the end does not take the LF along
      {"utf16", "a", std::string("a\0\n\0", 4)},
      {"CP1252", Units(u"\u20AC"), "\x80\n"},
  };
  for (const auto& row : rows) {
    RecordingStream target;
    {
      // The inner scope destroys the buffer before target.bytes is compared, so bytes it may still
      // hold have to be passed on by then.
      YWriteBuffer out(target);
      Codec(row.codec).WriteLine(out, row.text);
    }
    EXPECT_EQ(Hex(target.bytes), Hex(row.bytes)) << row.codec << " " << Printable(row.text);
  }
}

TEST(TextCodecThreads, FirstUsesFromManyThreadsBuildTheTablesOnce) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes only its own element and needs no lock.
  std::vector<std::string> results(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &results] {
      // Both names lead to the same code page, which no test above asks for.
      const YTextCodec& codec = FindTextCodec(YString::Literal(t % 2 == 0 ? "cp1251" : "windows-1251"));
      results[t] = StringOf(codec.Encode(Units(u"\u0416\u0436"), false));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // In windows-1251 U+0416 is C6 and U+0436 is E6.
  for (const std::string& result : results) EXPECT_EQ(Hex(result), "C6 E6");
}

}  // namespace
