#pragma once

#include <cstdint>

#include "storage/streams/YHashStream.h"

// MD5 (RFC 1321): guards the definition of large resource libraries and fingerprints texts. An
// integrity check only; nothing is signed with it. The digest is A, B, C, D, each little-endian.
class YMD5Stream : public YHashStream {
 public:
  static constexpr std::int32_t kDigestSize = 16;

  YMD5Stream() { Reset(); }

  void Reset() override;
  void Write(const void* data, std::int64_t length) override;
  // Pads through Write: 0x80, zeros up to 56 modulo 64, then the bit length of the message.
  void Finish() override;
  void WriteDigest(YStream& out) override;
  std::int32_t GetDigestSize() override { return kDigestSize; }

  // The 16 digest bytes, valid after Finish.
  void GetDigest(std::uint8_t (&digest)[kDigestSize]) const;

 private:
  void Compress(const std::uint8_t* block);

  // The message length in bits, low word first.
  std::uint32_t bitCount[2];
  std::uint8_t input[64];
  std::uint32_t state[4];
};
