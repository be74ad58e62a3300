/*
 * Checks YMD5Stream against known digests and against itself for different cuts of the same
 * message. Bytes go in through Write, Finish closes the message, and then WriteDigest hands out
 * the 16 raw bytes, which DigestHex turns into upper-case hex. The stream is a sink that hashes
 * what it is given, so reading and asking for position or size raise. Since MD5 works on blocks of
 * 64 bytes, the piece sizes are chosen to end before, on and after a block boundary.
 */
#include "storage/streams/YMD5Stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

// The digest as ReadStreamHex gives it: through WriteDigest into a memory stream.
std::string DigestHex(YMD5Stream& md5) {
  YMemoryStream out;
  md5.WriteDigest(out);
  EXPECT_EQ(out.GetSize(), 16);
  YString hex;
  return Printable(ReadStreamHex(out, hex, true));
}

// The message written in pieces cut at random points (pieces of 0 bytes included).
std::string DigestInPieces(const std::string& message, std::uint32_t seed) {
  std::mt19937 random(seed);
  YMD5Stream md5;
  md5.Reset();
  for (std::size_t at = 0; at <= message.size();) {
    // Lengths run from 0 to 129, so a piece can be empty, stay inside a block or span more than
    // two blocks (129 = 2 * 64 + 1).
    const std::size_t piece = std::min<std::size_t>(message.size() - at, random() % 130);
    md5.Write(message.data() + at, static_cast<std::int64_t>(piece));
    at += piece;
    // The loop condition still holds at the end, which gives an empty message its one Write of 0
    // bytes; without this break the loop would go on with empty pieces for ever.
    if (at == message.size()) break;
  }
  md5.Finish();
  return DigestHex(md5);
}

struct Vector {
  std::string message;
  const char* digest;
};

// The suite of RFC 1321, then lengths around the padding boundary and one long message, whose
// digests come from coreutils' md5sum.
std::vector<Vector> Vectors() {
  std::string counting(100000, '\0');
  // 251 shares no factor with 64, so neighbouring blocks differ in content and a skipped or
  // swapped one changes the digest.
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<char>(i % 251);
  return {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
      {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
      {std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
      {std::string(1000, 'a'), "CABE45DCC9AE5B66BA86600CCA6B8BA8"},
      {counting, "28CB595C158E9B74E34AE9E8DA710FFF"},
  };
}

TEST(MD5Stream, DigestsTheSuiteWrittenAtOnceAndSplitAtRandomPoints) {
  for (const Vector& row : Vectors()) {
    YMD5Stream md5;
    md5.Reset();
    md5.Write(row.message.data(), static_cast<std::int64_t>(row.message.size()));
    md5.Finish();
    EXPECT_EQ(DigestHex(md5), row.digest) << row.message.size() << " bytes at once";
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      EXPECT_EQ(DigestInPieces(row.message, seed), row.digest) << row.message.size() << " bytes, seed " << seed;
    }
  }
}

TEST(MD5Stream, PiecesOfOneSixtyThreeSixtyFourAndAThousandBytesGiveTheDigestOfOneWrite) {
  std::string message(1 + 63 + 64 + 1000, '\0');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>(i * 7 + 3);
  YMD5Stream whole;
  whole.Write(message.data(), static_cast<std::int64_t>(message.size()));
  whole.Finish();
  YMD5Stream pieces;
  std::size_t at = 0;
  // One byte opens a block, 63 more fill it exactly, 64 make a block of their own, and 1000 give
  // 15 blocks and 40 bytes left over for the padding.
  for (std::size_t piece : {1, 63, 64, 1000}) {
    pieces.Write(message.data() + at, static_cast<std::int64_t>(piece));
    at += piece;
  }
  pieces.Finish();
  EXPECT_EQ(DigestHex(pieces), DigestHex(whole));
}

TEST(MD5Stream, ResetStartsANewDigestAndTheConstructorStartsOne) {
  YMD5Stream md5;
  md5.Write("abc", 3);
  md5.Finish();
  EXPECT_EQ(DigestHex(md5), "900150983CD24FB0D6963F7D28E17F72");
  md5.Reset();
  md5.Finish();
  // This is the digest of the empty message: nothing of abc may survive Reset.
  EXPECT_EQ(DigestHex(md5), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(md5.GetDigestSize(), 16);
}

TEST(MD5Stream, CopyStreamDigestsASourceAndTheGenericWritersFeedIt) {
  YMemoryStream source;
  source.Write("message digest", 14);
  // Writing left the position at 14, and the copy reads from where the source stands.
  source.Seek(0, 0);
  YMD5Stream copied;
  CopyStream(source, copied, 1000);
  copied.Finish();
  EXPECT_EQ(DigestHex(copied), "F96B697D7CB7938D525A2F31AAF161D0");

  YMD5Stream written;
  written.WriteString("message ");
  // Matching the digest of the plain ASCII text shows that these 16-bit units are hashed as one
  // byte each, not as two.
  written.WriteString(YString::FromUnits(u"digest", 6));
  written.Finish();
  EXPECT_EQ(DigestHex(written), "F96B697D7CB7938D525A2F31AAF161D0");
}

TEST(MD5Stream, IsWriteOnly) {
  YMD5Stream md5;
  char byte;
  ExpectYException([&] { md5.Read(&byte, 1); }, "Service \"read from stream\" is not implemented.", kErrorNotImplemented);
  ExpectYException([&] { md5.GetPosition(); }, "Service \"get stream position\" is not implemented.",
                   kErrorNotImplemented);
  ExpectYException([&] { md5.GetSize(); }, "Service \"stream size detection\" is not implemented.",
                   kErrorNotImplemented);
  ExpectYException([&] { md5.Write("x", -1); }, "Trying to write a block of negative size.");
  EXPECT_TRUE(md5.IsOpen());
}

}  // namespace
