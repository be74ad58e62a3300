/*
 * Checks a tagged value that holds a number, a text or a byte buffer: its conversions, ordering,
 * ownership, stream output and YBX byte form. The one-line makers build values through the
 * setters. YBXOf and ReadYBX carry a value to its stored bytes and back, and Written collects what
 * WriteBufferToStream delivers. Most tests run a table of named rows through one call, so a new
 * case is usually one more row. The conversion and comparison rows are the contract that stored
 * data and sorting rest on, odd results included.
 */
#include "storage/values/YVariant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YWriteBuffer.h"
#include "storage/values/BinaryText.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

// Passed as maxBytes where a row must not be cut: no content here comes near it.
constexpr std::int64_t kWhole = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

YVariant I64(std::int64_t n) {
  YVariant v;
  v.SetInt64(n);
  return v;
}
YVariant I32(std::int32_t n) {
  YVariant v;
  v.SetInt32(n);
  return v;
}
YVariant I16(std::int16_t n) {
  YVariant v;
  v.SetInt16(n);
  return v;
}
YVariant I8(std::int8_t n) {
  YVariant v;
  v.SetInt8(n);
  return v;
}
YVariant F(float n) {
  YVariant v;
  v.SetFloat(n);
  return v;
}
YVariant D(double n) {
  YVariant v;
  v.SetDouble(n);
  return v;
}
YVariant S(const YString& text) {
  YVariant v;
  v.SetString(text);
  return v;
}
// With no bytes the result is an empty text, not a buffer, so EmptyBuffer takes another way in.
YVariant B(const std::string& bytes, bool compress = false) {
  YVariant v;
  v.SetBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), compress);
  return v;
}

// The YBX bytes of one value.
std::string YBXOf(const YVariant& v) {
  RecordingStream sink;
  {
    // The writer gets its own scope because nothing here flushes it: bytes it may still hold can
    // go out no later than its destruction, and the sink is read after that.
    YWriteBuffer writer(sink);
    v.WriteYBXValue(writer);
  }
  return sink.bytes;
}

// Reads the value at offset 0 of the bytes and checks that it ends exactly at their end.
YVariant ReadYBX(const std::string& bytes) {
  const YBuffer block = BufferOf(bytes);
  YVariant v;
  // EXPECT rather than ASSERT, since a fatal gtest assertion needs a function that returns void.
  // After a mismatch the caller still gets the value, and the bytes are printed in hex.
  EXPECT_EQ(v.ReadYBXValue(block, 0), static_cast<std::int64_t>(bytes.size())) << Hex(bytes);
  return v;
}

// Reads a "b" tag with a count of zero, because SetBuffer with no bytes leaves a String. The
// length 5 is spelled out since a plain literal would end at its first zero byte.
YVariant EmptyBuffer() { return ReadYBX(std::string("b\0\0\0\0", 5)); }

// Also checks that the returned count equals the bytes that reached the sink, that is, the count
// after decoding, inflating and cutting, not the stored size.
std::string Written(const YVariant& v, bool decompress, bool textHasDollar, std::int64_t maxBytes,
                    std::int64_t* count = nullptr) {
  RecordingStream sink;
  const std::int64_t written = v.WriteBufferToStream(sink, decompress, textHasDollar, maxBytes);
  EXPECT_EQ(written, static_cast<std::int64_t>(sink.bytes.size()));
  if (count != nullptr) *count = written;
  return sink.bytes;
}

// "$" and the binary text of the bytes.
YString DollarText(const std::string& bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return EncodeBinaryText(stream, true, true);
}

// The temporary variant lives until the end of the full expression, so its buffer still exists
// while StringOf reads it.
std::string Compressed(const std::string& bytes) { return StringOf(*B(bytes, true).GetBuffer()); }

TEST(Variant, ADefaultOrClearedVariantIsAnEmptyText) {
  YVariant v;
  EXPECT_EQ(v.GetType(), YVariant::String);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.GetBuffer(), nullptr);
  // Gives Clear a real buffer to drop, so that the second half differs from the default state
  // tested above.
  v = B("abc");
  v.Clear();
  EXPECT_EQ(v.GetType(), YVariant::String);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.GetBuffer(), nullptr);
}

// One value with its expected result in each width. The three are listed apart because they are
// not always truncations of the 64-bit one.
struct IntegerRow {
  const char* name;
  YVariant v;
  std::int16_t int16;
  std::int32_t int32;
  std::int64_t int64;
};

TEST(Variant, ConversionToIntegers) {
  // Integers keep their low bits: -100000 + 131072 = 31072 in 16 bits, and 70000 - 65536 = 4464.
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A double outside the
  // target's range, or NaN, gives the minimum of 32 or 64 bits. The 16-bit result is cut from the
  // 32-bit one: the low half of 1e15 itself would be 0x8000, yet the row expects 0, the low half
  // of kInt32Min. Texts stop at the first unit that is no digit and allow a leading minus but no
  // plus or blank.
  const IntegerRow rows[] = {
      {"int64 keeps its low bits", I64(0x123456789), 0x6789, 0x23456789, 0x123456789},
      {"int64 -1", I64(-1), -1, -1, -1},
      {"int32 low 16 bits", I32(-100000), 31072, -100000, -100000},
      {"int16 sign-extended", I16(-7), -7, -7, -7},
      {"int8 sign-extended", I8(-128), -128, -128, -128},
      {"float 2.5 to even", F(2.5f), 2, 2, 2},
      {"float 3.5 to even", F(3.5f), 4, 4, 4},
      {"float -2.5 to even", F(-2.5f), -2, -2, -2},
      {"double 3.5", D(3.5), 4, 4, 4},
      {"double 2.5", D(2.5), 2, 2, 2},
      {"double 70000", D(70000.0), 4464, 70000, 70000},
      {"double 1e15 beyond 32 bits", D(1e15), 0, kInt32Min, 1000000000000000},
      {"double 1e300", D(1e300), 0, kInt32Min, kInt64Min},
      {"double NaN", D(std::nan("")), 0, kInt32Min, kInt64Min},
      {"float -inf", F(-INFINITY), 0, kInt32Min, kInt64Min},
      {"text -12abc", S("-12abc"), -12, -12, -12},
      {"text +5", S("+5"), 0, 0, 0},
      {"text blank 5", S(" 5"), 0, 0, 0},
      {"text 3.9", S("3.9"), 3, 3, 3},
      {"text empty", S(""), 0, 0, 0},
      {"text minus only", S("-"), 0, 0, 0},
      {"text 70000", S("70000"), 4464, 70000, 70000},
      {"text wraps in 32 bits", S("4294967297"), 1, 1, 4294967297},
      {"text wraps in 64 bits", S("9223372036854775808"), 0, 0, kInt64Min},
      {"text of wide units", S(Units(u"\u0661\u0662")), 0, 0, 0},
      {"buffer", B("12"), 0, 0, 0},
  };
  for (const IntegerRow& row : rows) {
    EXPECT_EQ(row.v.AsInt16(), row.int16) << row.name;
    EXPECT_EQ(row.v.AsInt32(), row.int32) << row.name;
    EXPECT_EQ(row.v.AsInt64(), row.int64) << row.name;
  }
}

TEST(Variant, ConversionToBool) {
  // A text counts by the low 8 bits of its number: "256" and "-256" are false, "257" leaves 1 and
  // is true. Integers are tested whole, so 1 << 40 is true. Floating-point values are true from a
  // magnitude of 1e-10 on: -1e-10 is true and -9e-11 false. A buffer is false whatever it holds.
  const std::pair<YVariant, bool> rows[] = {
      {S("256"), false}, {S("2"), true},     {S("257"), true},       {S("-256"), false},    {S("abc"), false},
      {F(1e-11f), false}, {F(1e-9f), true},  {D(-1e-10), true},      {D(-9e-11), false},    {I8(0), false},
      {I8(-1), true},    {I64(1LL << 40), true}, {I32(0), false},    {B("\x01"), false},    {YVariant(), false},
  };
  for (const auto& [v, expected] : rows) EXPECT_EQ(v.AsBool(), expected) << Printable(v.AsString());
}

TEST(Variant, ConversionToFloatingPoint) {
  // Here a text may use a comma or a point as its decimal mark, carry an exponent and start with a
  // blank: " 1e3" is 1000, although " 5" converts to the integer 0. A buffer gives 0 even when its
  // bytes are digits.
  const std::pair<YVariant, double> rows[] = {
      {S("0,25"), 0.25}, {S("0.25"), 0.25},   {S("abc"), 0.0},    {S(" 1e3"), 1000.0}, {S("-1,5e2"), -150.0},
      {I64(-3), -3.0},   {I16(-7), -7.0},     {F(0.5f), 0.5},     {D(0.1), 0.1},       {B("1"), 0.0},
  };
  for (const auto& [v, expected] : rows) EXPECT_EQ(v.AsDouble(), expected) << Printable(v.AsString());
  EXPECT_EQ(S("0.1").AsFloat(), 0.1f);
  EXPECT_EQ(D(0.1).AsFloat(), 0.1f);
  // 16777217 is 2^24 + 1, the first integer a float cannot hold; it lies halfway and rounds to the
  // even neighbour 16777216.
  EXPECT_EQ(I32(16777217).AsFloat(), 16777216.0f);
}

TEST(Variant, TextForm) {
  // A float prints with six decimals, so 1e-7 becomes "0.000000", and -1e-7 loses its sign too. A
  // double prints with up to 12 significant digits and no trailing zeros, switching to an exponent
  // for 1e20. A buffer prints as "$" and its binary text: the bytes 00 00 3F split into the 6-bit
  // groups 0, 0, 0 and 63, and 63 is written as "-".
  const std::pair<YVariant, YString> rows[] = {
      {F(0.1f), "0.100000"},
      {F(0.5f), "0.500000"},
      {F(1e-7f), "0.000000"},
      {F(-1e-7f), "0.000000"},
      {D(0.1), "0.1"},
      {D(0.5), "0.5"},
      {D(1.0 / 3), "0.333333333333"},
      {D(1e20), "1e+20"},
      {I16(-7), "-7"},
      {I64(kInt64Min), "-9223372036854775808"},
      {I8(0), "0"},
      {S(Units(u"caf\u00E9 \u20AC")), Units(u"caf\u00E9 \u20AC")},
      {B(std::string("\0\0\x3F", 3)), "$AAA-"},
      {EmptyBuffer(), "$"},
      {YVariant(), ""},
  };
  for (const auto& [v, expected] : rows) {
    EXPECT_EQ(v.AsString(), expected) << Printable(expected);
    // Starts from a filled string to show that ToString replaces the old content instead of
    // appending to it.
    YString out("old text");
    v.ToString(out);
    EXPECT_EQ(out, expected) << Printable(expected);
  }
}

// Numbers are not empty even when they are zero; an empty buffer is empty yet keeps its type.
TEST(Variant, EmptinessIsAnEmptyTextOrBuffer) {
  EXPECT_TRUE(S("").IsEmpty());
  EXPECT_FALSE(S("x").IsEmpty());
  EXPECT_FALSE(I32(0).IsEmpty());
  EXPECT_FALSE(D(0.0).IsEmpty());
  EXPECT_FALSE(B("x").IsEmpty());
  EXPECT_TRUE(EmptyBuffer().IsEmpty());
  EXPECT_EQ(EmptyBuffer().GetType(), YVariant::Buffer);
  // A buffer of no bytes set directly stays an empty text.
  const YVariant none = B("");
  EXPECT_EQ(none.GetType(), YVariant::String);
  EXPECT_TRUE(none.IsEmpty());
}

// Holds the expected sign alone, since the size of Compare's result is not part of the contract.
struct CompareRow {
  const char* name;
  YVariant first, second;
  int sign;
};

TEST(Variant, Compare) {
  // Values of one type compare in that type, where a plain subtraction would fail: 2000000000 -
  // -2000000000 does not fit 32 bits. Doubles less than 1e-10 apart are equal, and different
  // number types meet as doubles under the same tolerance. A number against a text compares as
  // text, so F(0.5f) is "0.500000" and sorts after "0.5". Texts fold accents but keep case.
  // Buffers compare by size first, then by unsigned bytes.
  const CompareRow rows[] = {
      {"int32 extremes cannot overflow", I32(2000000000), I32(-2000000000), 1},
      {"int32 extremes reversed", I32(-2000000000), I32(2000000000), -1},
      {"int64 extremes", I64(kInt64Min), I64(std::numeric_limits<std::int64_t>::max()), -1},
      {"int8", I8(-3), I8(-3), 0},
      {"double within 1e-10", D(1.0), D(1.0 + 1e-11), 0},
      {"double beyond 1e-10", D(1.0), D(1.0 + 1e-9), -1},
      {"float difference in float", F(0.1f), F(0.1f), 0},
      {"float order", F(2.0f), F(1.0f), 1},
      {"int against its text", I32(5), S("5"), 0},
      {"float text is fixed notation", F(0.5f), S("0.5"), 1},
      {"mixed numbers as doubles", I8(1), D(1.0 + 1e-11), 0},
      {"mixed integer widths", I16(3), I64(2), 1},
      {"accents folded", S(Units(u"\u00E9cole")), S("ecole"), 0},
      {"case kept", S("Ecole"), S("ecole"), -1},
      {"texts by units", S("abc"), S("abd"), -1},
      {"8-bit and 16-bit texts alike", S("abc"), S(Units(u"abc")), 0},
      {"shorter buffer is smaller", B("ab"), B("abc"), -1},
      {"equal sizes by bytes", B("abd"), B("abc"), 1},
      {"bytes are unsigned", B("\x80"), B("\x7F"), 1},
      {"empty buffers", EmptyBuffer(), EmptyBuffer(), 0},
      {"buffer against its text form", B("ab"), S("$YWI="), 0},
  };
  for (const CompareRow& row : rows) {
    const std::int32_t result = row.first.Compare(row.second);
    // Reduces the result to -1, 0 or 1, so that Compare may return differences of any size.
    EXPECT_EQ((result > 0) - (result < 0), row.sign) << row.name;
  }
}

TEST(Variant, CopiesOwnTheirBuffersAndKeepTheFlag) {
  const YVariant original = B("payload", true);
  YVariant copy(original);
  ASSERT_NE(copy.GetBuffer(), nullptr);
  // Both the record and the data block must differ, or releasing one variant would leave the other
  // pointing at freed bytes.
  EXPECT_NE(copy.GetBuffer(), original.GetBuffer());
  EXPECT_NE(copy.GetBuffer()->GetData(), original.GetBuffer()->GetData());
  EXPECT_FALSE(copy.GetBuffer()->IsExternal());
  EXPECT_TRUE(copy.IsCompressed());
  EXPECT_EQ(copy.Compare(original), 0);

  YVariant assigned = S("text");
  assigned = original;
  EXPECT_EQ(assigned.Compare(original), 0);
  // The old text must be gone once a buffer has taken its place.
  EXPECT_TRUE(assigned.GetText().IsEmpty());
  assigned = I32(7);
  EXPECT_EQ(assigned.GetBuffer(), nullptr);
  EXPECT_EQ(assigned.GetType(), YVariant::Int32);
  assigned = S("long enough to need a block of its own");
  EXPECT_EQ(assigned.GetText(), YShortString("long enough to need a block of its own"));
  // Self-assignment of a text with its own block: releasing the old value before taking the new
  // one would destroy the very text being copied.
  assigned = assigned;
  EXPECT_EQ(assigned.GetText(), YShortString("long enough to need a block of its own"));

  // The move must carry the compressed flag along with the buffer, for without it the zlib bytes
  // would go out as plain content.
  YVariant moved(std::move(copy));
  EXPECT_TRUE(moved.IsCompressed());
  EXPECT_EQ(copy.GetType(), YVariant::String);  // NOLINT(bugprone-use-after-move): left empty
  EXPECT_EQ(copy.GetBuffer(), nullptr);         // NOLINT(bugprone-use-after-move)
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Compare(original), 0);
}

// Text, number and buffer share one place: every change of kind, by copy, move or setter, keeps
// the value whole, and nothing is held twice or lost (the sanitized build sees the latter).
TEST(Variant, EveryKindTakesTheValueOfEveryOtherByCopyMoveAndSetter) {
  // One value for each way of holding content: in place, as a short text, as a text with its own
  // block, and as a buffer. The loops below run all 16 pairs, same kind onto same kind included.
  // No text here is empty, and the check on GetText below depends on that.
  const std::vector<std::pair<const char*, YVariant>> kinds = {
      {"number", D(2.5)},
      {"inline text", S("abc")},
      {"shared text", S("long enough to need a block of its own")},
      {"buffer", B("payload", true)}};
  for (const auto& [fromName, from] : kinds) {
    for (const auto& [intoName, into] : kinds) {
      SCOPED_TRACE(std::string(fromName) + " into " + intoName);
      // The target already holds a value of the other kind, so the assignment has to release it as
      // well as take over the new one.
      YVariant copied(into);
      copied = from;
      EXPECT_EQ(copied.Compare(from), 0);
      YVariant source(from);
      YVariant moved(into);
      moved = std::move(source);
      EXPECT_EQ(moved.Compare(from), 0);
      EXPECT_EQ(source.GetType(), YVariant::String);  // NOLINT(bugprone-use-after-move): left empty
      EXPECT_TRUE(source.IsEmpty());                   // NOLINT(bugprone-use-after-move)
      YVariant constructed(std::move(moved));
      EXPECT_EQ(constructed.Compare(from), 0);
      // The text is empty for numbers and buffers alone, which shows that GetText does not read
      // the shared place as a text when it holds something else.
      EXPECT_EQ(constructed.GetText().IsEmpty(), from.GetType() != YVariant::String);
      // A setter over whatever kind was moved in, then a number over the text just set: both
      // directions of releasing the old content.
      constructed.SetString(YShortString("after"));
      EXPECT_EQ(constructed.GetText(), YShortString("after"));
      constructed.SetDouble(1.0);
      EXPECT_TRUE(constructed.GetText().IsEmpty());
    }
  }
}

TEST(Variant, BufferRecordsGoBackToThePool) {
  YVariant first = B("x");
  // Kept for its address alone; it is not dereferenced after SetInt32 has given the record back.
  const YBuffer* record = first.GetBuffer();
  first.SetInt32(1);
  // The pool hands out the record returned last before any other.
  const YVariant second = B("y");
  EXPECT_EQ(second.GetBuffer(), record);
}

TEST(Variant, SetBufferCopiesOrCompresses) {
  const std::string bytes = "settings settings settings settings";
  const YVariant plain = B(bytes);
  EXPECT_FALSE(plain.IsCompressed());
  EXPECT_EQ(StringOf(*plain.GetBuffer()), bytes);

  const YVariant packed = B(bytes, true);
  EXPECT_TRUE(packed.IsCompressed());
  // The text form shows the stored zlib bytes: 78 DA is "eNo" in base64.
  EXPECT_EQ(Printable(packed.AsString()).substr(0, 4), "$eNo");
  // The buffer holds the zlib stream itself, not the original bytes, so GetBuffer and AsString
  // show packed data while WriteBufferToStream unpacks it.
  EXPECT_EQ(StringOf(*packed.GetBuffer()).substr(0, 2), "\x78\xDA");
  // Decompress is false here and the bytes still come out inflated: for a buffer the flag decides,
  // and the parameter matters for texts.
  EXPECT_EQ(Written(packed, false, true, kWhole), bytes);

  // The bytes may come from the variant itself.
  YVariant self = B("abcdef");
  // The source lies inside the buffer being replaced, so the old bytes must outlive the copy. From
  // offset 2, three bytes of "abcdef" are "cde".
  self.SetBuffer(self.GetBuffer()->GetData() + 2, 3, false);
  EXPECT_EQ(StringOf(*self.GetBuffer()), "cde");
}

TEST(Variant, AppendTextBuildsOneText) {
  YVariant v = I32(12);
  // Appending to a number drops it: the result is "ab", not "12ab". The same holds for the buffer
  // further down.
  v.AppendText("ab");
  EXPECT_EQ(v.GetType(), YVariant::String);
  EXPECT_EQ(v.AsString(), YString("ab"));
  // First a unit above 127 that still fits 8 bits, then one that does not, in a piece too long for
  // the inline room: the text must widen and move without losing what it already holds.
  v.AppendText("\xE9");
  v.AppendText(Units(u"\u20AC and more text beyond the inline room"));
  EXPECT_EQ(v.AsString(), Units(u"ab\u00E9\u20AC and more text beyond the inline room"));
  YVariant buffer = B("xyz");
  buffer.AppendText("t");
  EXPECT_EQ(buffer.GetBuffer(), nullptr);
  EXPECT_EQ(buffer.AsString(), YString("t"));
}

TEST(Variant, WriteBufferToStream) {
  // Random bytes hardly shrink, so the packed form stays about as long as the input, and the cuts
  // at 70000 and 100000 fall well inside the output.
  const std::string bytes = RandomBytes(200000, 7);
  const std::string packed = Compressed(bytes);
  struct Row {
    const char* name;
    YVariant v;
    bool decompress, textHasDollar;
    std::int64_t maxBytes;
    std::string expected;
  };
  // The budget counts delivered bytes, after decoding and inflating, and a negative one delivers
  // nothing. With textHasDollar set, a text without "$" is read as hexadecimal; without it, the
  // text is binary text as it stands. A zlib header read as a big-endian number must divide by 31:
  // 0x789C is 30876 = 31 * 996, so that row passes the header check and fails later, in the data.
  const Row rows[] = {
      {"plain buffer", B("hello"), false, true, kWhole, "hello"},
      {"plain buffer, decompress plays no part", B("hello"), true, true, kWhole, "hello"},
      {"plain buffer cut", B("hello"), false, true, 3, "hel"},
      {"plain buffer, no budget", B("hello"), false, true, -5, ""},
      {"compressed buffer inflated", B(bytes, true), false, true, kWhole, bytes},
      {"compressed buffer cut after inflating", B(bytes, true), true, true, 70000, bytes.substr(0, 70000)},
      {"dollar text", S(DollarText("ABC")), false, true, kWhole, "ABC"},
      {"dollar text cut", S(DollarText("ABC")), false, true, 2, "AB"},
      {"plain base64 text", S("QUJD"), false, false, kWhole, "ABC"},
      {"hexadecimal text", S("0aFF"), false, true, kWhole, "\x0A\xFF"},
      {"compressed text inflated", S(DollarText(packed)), true, true, kWhole, bytes},
      {"compressed text cut", S(DollarText(packed)), true, true, 100000, bytes.substr(0, 100000)},
      {"compressed text left packed", S(DollarText(packed)), false, true, kWhole, packed},
      {"text that is no zlib stream arrives decoded", S(DollarText("not zlib")), true, true, kWhole, "not zlib"},
      {"cut fallback", S(DollarText("not zlib")), true, true, 3, "not"},
      // A header that passes the check does not make the text a stream: what fails to inflate
      // still arrives decoded, as does a header that fails it.
      {"zlib header before no deflate data", S(DollarText("\x78\x9c\xff\xff")), true, true, kWhole, "\x78\x9c\xff\xff"},
      {"zlib header naming a preset dictionary", S(DollarText(std::string("\x78\xbb\0\0\0\1", 6))), true, true, kWhole,
       std::string("\x78\xbb\0\0\0\1", 6)},
      {"zlib header of too large a window", S(DollarText("\x88\x98")), true, true, kWhole, "\x88\x98"},
      {"one byte", S(DollarText("\x78")), true, true, kWhole, "\x78"},
      {"empty text", S(""), true, true, kWhole, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Hex(Written(row.v, row.decompress, row.textHasDollar, row.maxBytes)), Hex(row.expected)) << row.name;
  }
  // A plain buffer goes out with one write.
  RecordingStream sink;
  B(bytes).WriteBufferToStream(sink, false, true, kWhole);
  EXPECT_EQ(sink.writes, (std::vector<std::int64_t>{200000}));
}

TEST(Variant, WriteBufferToStreamRaisesForNumbersAndBadData) {
  // Each of the six number types raises, whereas an empty text merely writes nothing, as the table
  // above shows.
  for (const YVariant& v : {I64(1), I32(1), I16(1), I8(1), F(1.0f), D(1.0)}) {
    ExpectYException([&] { Written(v, false, true, kWhole); }, "Not a buffer variant.");
  }
  ExpectYException([] { Written(S("0g"), false, true, kWhole); }, "Invalid character to be converted to a number.");
  // A buffer flagged compressed that holds no zlib stream: the inflation error comes through.
  const YVariant flagged = ReadYBX(std::string("z\x03\0\0\0abc", 8));
  EXPECT_THROW(Written(flagged, false, true, kWhole), YException);
}

// The type read back has its own field because integers are stored in the smallest width that
// holds them, whatever type they were set as.
struct YBXRow {
  const char* name;
  YVariant v;
  std::string bytes;
  YVariant::Type readType;
};

TEST(VariantYBX, ValuesAndTheTypesTheyReadBackAs) {
  using T = YVariant;
  // A digit tag gives the number of bytes that follow, lowest byte first: 300 is 0x012C, hence
  // "2", 2C, 01. Tag "s" holds 8-bit units up to a zero byte, so a text with a zero or a wider
  // unit needs "u", whose count is in UTF-8 bytes: 1 + 4 + 4 + 1 = 10 for the file name. The split
  // before "b" in its literal stops the hex escape from swallowing that letter.
  const YBXRow rows[] = {
      {"int64 300 takes two bytes", I64(300), std::string("2\x2C\x01", 3), T::Int16},
      {"int64 5 takes one", I64(5), std::string("1\x05", 2), T::Int8},
      {"int32 -1", I32(-1), std::string("1\xFF", 2), T::Int8},
      {"int8 -128", I8(-128), std::string("1\x80", 2), T::Int8},
      {"int16 -129", I16(-129), std::string("2\x7F\xFF", 3), T::Int16},
      {"int32 32768", I32(32768), std::string("4\x00\x80\x00\x00", 5), T::Int32},
      {"int32 minimum", I32(kInt32Min), std::string("4\x00\x00\x00\x80", 5), T::Int32},
      {"int64 2^31", I64(1LL << 31), std::string("8\x00\x00\x00\x80\x00\x00\x00\x00", 9), T::Int64},
      {"int64 minimum", I64(kInt64Min), std::string("8\0\0\0\0\0\0\0\x80", 9), T::Int64},
      {"bool true", [] { YVariant v; v.SetBool(true); return v; }(), std::string("1\x01", 2), T::Int8},
      {"float 1.0", F(1.0f), std::string("f\x00\x00\x80\x3F", 5), T::Float},
      {"double 1.0", D(1.0), std::string("d\0\0\0\0\0\0\xF0\x3F", 9), T::Double},
      {"empty text", S(""), std::string("s\0", 2), T::String},
      {"8-bit text", S("ab"), std::string("sab\0", 4), T::String},
      {"e acute", S(Units(u"\u00E9")), std::string("s\xE9\0", 3), T::String},
      {"euro sign", S(Units(u"\u20AC")), std::string("u\x03\0\0\0\xE2\x82\xAC", 8), T::String},
      {"a file name's undecodable bytes, each its own code point", S(Units(u"a\U0010FEC0\U0010FEAFb")),
       std::string("u\x0A\0\0\0a\xF4\x8F\xBB\x80\xF4\x8F\xBA\xAF" "b", 15), T::String},
      {"text holding U+0000", S(YString::FromUnits(u"a\0b", 3)), std::string("u\x03\0\0\0a\0b", 8), T::String},
      {"buffer", B("ab"), std::string("b\x02\0\0\0ab", 7), T::Buffer},
      {"empty buffer", EmptyBuffer(), std::string("b\0\0\0\0", 5), T::Buffer},
  };
  for (const YBXRow& row : rows) {
    EXPECT_EQ(Hex(YBXOf(row.v)), Hex(row.bytes)) << row.name;
    const YVariant back = ReadYBX(row.bytes);
    EXPECT_EQ(back.GetType(), row.readType) << row.name;
    // Compare treats different integer widths as equal numbers, so this checks the value and the
    // line above checks the type.
    EXPECT_EQ(back.Compare(row.v), 0) << row.name;
  }
  EXPECT_EQ(ReadYBX(std::string("2\x2C\x01", 3)).AsInt32(), 300);
  // Counted texts come back unit for unit: zeros and U+FEFF included.
  for (const std::u16string& units : {std::u16string(u"a\0b", 3), std::u16string(u"\uFEFF\u20AC\0", 3)}) {
    const YString text = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
    EXPECT_EQ(Printable(ReadYBX(YBXOf(S(text))).AsString()), Printable(text));
  }
}

TEST(VariantYBX, CompressedBuffersCarryTheirFlagNotTheirContent) {
  const YVariant packed = B("compressed settings", true);
  const std::string stored = StringOf(*packed.GetBuffer());
  const std::string bytes = YBXOf(packed);
  // The count is the packed length. It is built as one byte and three zeros, which is right only
  // while the stored stream stays below 256 bytes.
  EXPECT_EQ(Hex(bytes.substr(0, 5)), Hex(std::string("z", 1) + static_cast<char>(stored.size()) + std::string(3, '\0')));
  EXPECT_EQ(bytes.substr(5), stored);
  const YVariant back = ReadYBX(bytes);
  EXPECT_TRUE(back.IsCompressed());
  EXPECT_EQ(Written(back, false, true, kWhole), "compressed settings");

  // The 64-bit counts of blocks beyond 2 GiB read the same way.
  const YVariant wide = ReadYBX(std::string("B\x03\0\0\0\0\0\0\0abc", 12));
  EXPECT_FALSE(wide.IsCompressed());
  EXPECT_EQ(StringOf(*wide.GetBuffer()), "abc");
  EXPECT_TRUE(ReadYBX(std::string("Z\x03\0\0\0\0\0\0\0abc", 12)).IsCompressed());
}

TEST(VariantYBX, ValuesFollowEachOtherInABlock) {
  const std::string bytes = std::string("1\x05", 2) + std::string("sab\0", 4) + std::string("u\x02\0\0\0\xC3\xA9", 7) +
                            std::string("d\0\0\0\0\0\0\xF0\x3F", 9);
  const YBuffer block = BufferOf(bytes);
  YVariant v;
  // The result is the offset of the next value within the block, not the size of this one, so it
  // can be passed straight to the next call: 0 + 2 = 2, 2 + 4 = 6, 6 + 7 = 13, 13 + 9 = 22. One
  // variant takes all four, changing its type each time.
  EXPECT_EQ(v.ReadYBXValue(block, 0), 2);
  EXPECT_EQ(v.AsInt32(), 5);
  EXPECT_EQ(v.ReadYBXValue(block, 2), 6);
  EXPECT_EQ(v.AsString(), YString("ab"));
  EXPECT_EQ(v.ReadYBXValue(block, 6), 13);
  EXPECT_EQ(v.AsString(), Units(u"\u00E9"));
  EXPECT_EQ(v.ReadYBXValue(block, 13), 22);
  EXPECT_EQ(v.AsDouble(), 1.0);
}

TEST(VariantYBX, ValuesOutsideTheBlockAndUnknownTagsRaise) {
  struct Row {
    const char* name;
    std::string bytes;
    std::int64_t offset;
    const char* message;
  };
  const char* const range = "Data range not available.";
  // Tag, count and data must each lie inside the block. The count near 2^63 is 0x7FFFFFFFFFFFFFF8;
  // added to the data's offset 9 it would overflow 64 bits, so a range check has to compare it
  // with the bytes left. Negative counts raise the same error.
  const Row rows[] = {
      {"no tag", "", 0, range},
      {"offset before the block", "1\x05", -1, range},
      {"offset behind the block", "1\x05", 3, range},
      {"offset at the end", "1\x05", 2, range},
      {"int16 cut", "2\x01", 0, range},
      {"int64 cut", std::string("8\0\0\0\0\0\0\0", 8), 0, range},
      {"float cut", std::string("f\0\0", 3), 0, range},
      {"text without terminator", "sabc", 0, range},
      {"negative UTF-8 count", "u\xFF\xFF\xFF\xFF", 0, range},
      {"UTF-8 beyond the block", std::string("u\x05\0\0\0ab", 7), 0, range},
      {"UTF-8 count cut", std::string("u\x03\0\0", 4), 0, range},
      {"negative buffer count", std::string("b\0\0\0\x80", 5), 0, range},
      {"buffer beyond the block", std::string("z\x04\0\0\0abc", 8), 0, range},
      {"64-bit count near 2^63", std::string("B\xF8\xFF\xFF\xFF\xFF\xFF\xFF\x7Fx", 10), 0, range},
      {"64-bit count negative", std::string("Z\0\0\0\0\0\0\0\x80x", 10), 0, range},
      {"64-bit count cut", std::string("B\x01\0\0", 4), 0, range},
      {"unknown tag", "q", 0, "Unknown variant type."},
      {"the writer's mark of a bad type", "!", 0, "Unknown variant type."},
      {"a tree command", "X", 0, "Unknown variant type."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const YBuffer block = BufferOf(row.bytes);
    // The old value must survive a failed read, so nothing may be cleared before the data has been
    // checked.
    YVariant v = S("kept");
    ExpectYException([&] { v.ReadYBXValue(block, row.offset); }, row.message);
    EXPECT_EQ(v.AsString(), YString("kept"));
  }
}

TEST(VariantYBX, RandomValuesComeBack) {
  // The fixed seed gives the same sequence on every run, so the index printed with a failure is
  // enough to find the value again.
  std::mt19937_64 random(11);
  for (int i = 0; i < 300; ++i) {
    YVariant v;
    switch (i % 5) {
      // The shift of 0 to 63 bits spreads the magnitudes, so that every stored width turns up; a
      // full shift leaves 0 or -1.
      case 0: v.SetInt64(static_cast<std::int64_t>(random()) >> (random() % 64)); break;
      case 1: v.SetDouble(std::bit_cast<double>(random())); break;
      case 2: v.SetFloat(std::bit_cast<float>(static_cast<std::uint32_t>(random()))); break;
      case 3: {
        // Units the UTF-8 round trip keeps: no zero, no surrogates, no byte-order mark.
        YString text;
        for (int n = static_cast<int>(random() % 40); n > 0; --n) {
          // Gives 1 to 0xD7FF, just below the surrogates; about half the units are then folded
          // into 1 to 255, so that narrow units are common as well.
          char16_t unit = static_cast<char16_t>(1 + random() % 0xD7FF);
          if (random() % 2 == 0) unit = static_cast<char16_t>(1 + unit % 255);
          text.Append(unit);
        }
        v.SetString(text);
        break;
      }
      default: {
        const std::string bytes = RandomBytes(random() % 3000, static_cast<std::uint32_t>(i));
        v.SetBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), random() % 2 == 0);
        break;
      }
    }
    const std::string bytes = YBXOf(v);
    const YVariant back = ReadYBX(bytes);
    // Comparing the bytes written again works for every type, including NaN patterns, which random
    // bits can produce.
    EXPECT_EQ(Hex(YBXOf(back)), Hex(bytes)) << i;
    // Floating-point values are left out because a NaN has no useful order; the byte check above
    // covers them.
    if (v.GetType() != YVariant::Float && v.GetType() != YVariant::Double) {
      EXPECT_EQ(back.Compare(v), 0) << i;
    }
  }
}

}  // namespace
