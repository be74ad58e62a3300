/*
 * Computes MD5 piece by piece: Write gathers input into 64-byte blocks, and Compress folds each
 * block into the four state words. The bit count also gives the fill level of the partial block,
 * so no separate index is kept. Finish pads through Write, after which the state words are the
 * digest; a new message has to start with Reset.
 */
#include "storage/streams/YMD5Stream.h"

#include <cstring>

namespace {

// Per round: the shift of each of the four steps; the sines' table holds 64 words.
constexpr std::uint32_t kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(|sin(i + 1)| * 2^32) for i = 0..63.
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The count must lie between 1 and 31, as the shifts in the table do: 0 would shift right by the
// full 32 bits, which is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t count) {
  return (value << count) | (value >> (32 - count));
}

void StoreLittleEndian(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// The input buffer needs no clearing, since a bit count of 0 marks all of it as unused.
void YMD5Stream::Reset() {
  bitCount[0] = bitCount[1] = 0;
  state[0] = 0x67452301;
  state[1] = 0xefcdab89;
  state[2] = 0x98badcfe;
  state[3] = 0x10325476;
}

void YMD5Stream::Compress(const std::uint8_t* block) {
  std::uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Built byte by byte, so neither the host's byte order nor the block's alignment matters;
    // Write passes pointers into the caller's data. The casts keep the shift by 24 out of signed
    // int.
    words[i] = static_cast<std::uint32_t>(block[4 * i]) | static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 16 | static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Step 17, for example, falls in round 1, takes word (5 * 17 + 1) % 16 = 6 and rotates by 9.
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    std::uint32_t mixed;
    int word;
    switch (round) {
      case 0:
        mixed = (b & c) | (~b & d);
        word = step;
        break;
      case 1:
        mixed = (b & d) | (c & ~d);
        word = (5 * step + 1) % 16;
        break;
      case 2:
        mixed = b ^ c ^ d;
        word = (3 * step + 5) % 16;
        break;
      default:
        mixed = c ^ (b | ~d);
        word = (7 * step) % 16;
        break;
    }
    const std::uint32_t rotated = b + RotateLeft(a + mixed + words[word] + kSines[step], kShifts[round][step % 4]);
    a = d;
    d = c;
    c = b;
    b = rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void YMD5Stream::Write(const void* data, std::int64_t length) {
  if (length < 0) ThrowNegativeWrite();
  if (length == 0) return;
  auto* bytes = static_cast<const std::uint8_t*>(data);
  // The low word is enough, as 2^32 bits are a whole number of blocks. After 70 bytes it holds
  // 560, and 560 >> 3 = 70 leaves 6 bytes in the buffer.
  const std::uint32_t used = (bitCount[0] >> 3) & 63;
  // The bit length is kept modulo 2^64, as the padding stores it.
  const std::uint64_t bits = (static_cast<std::uint64_t>(bitCount[1]) << 32 | bitCount[0]) +
                             (static_cast<std::uint64_t>(length) << 3);
  bitCount[0] = static_cast<std::uint32_t>(bits);
  bitCount[1] = static_cast<std::uint32_t>(bits >> 32);
  std::int64_t offset = 0;
  if (used != 0) {
    const std::int64_t room = 64 - used;
    if (length < room) {
      std::memcpy(input + used, bytes, static_cast<std::size_t>(length));
      return;
    }
    std::memcpy(input + used, bytes, static_cast<std::size_t>(room));
    Compress(input);
    offset = room;
  }
  // Whole blocks are digested in place; only the remainder of 0 to 63 bytes is copied, to the
  // start of the buffer.
  for (; length - offset >= 64; offset += 64) Compress(bytes + offset);
  std::memcpy(input, bytes + offset, static_cast<std::size_t>(length - offset));
}

void YMD5Stream::Finish() {
  std::uint8_t length[8];
  // Taken before the padding, because the Write calls below count their own bytes too.
  StoreLittleEndian(length, bitCount[0]);
  StoreLittleEndian(length + 4, bitCount[1]);
  const std::uint32_t used = (bitCount[0] >> 3) & 63;
  static const std::uint8_t padding[64] = {0x80};
  // With 3 bytes used, 53 are added to reach 56; with 60 used, another 60 reach 120, leaving 56 in
  // the next block. The amount runs from 1 to 64, so the table suffices.
  Write(padding, used < 56 ? 56 - used : 120 - used);
  Write(length, 8);
}

void YMD5Stream::GetDigest(std::uint8_t (&digest)[kDigestSize]) const {
  for (int i = 0; i < 4; ++i) StoreLittleEndian(digest + 4 * i, state[i]);
}

void YMD5Stream::WriteDigest(YStream& out) {
  std::uint8_t digest[kDigestSize];
  GetDigest(digest);
  out.Write(digest, kDigestSize);
}
