#include "storage/streams/DeflateBlock.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "storage/values/YVariant.h"

namespace {

// Blocks of every size class inflate with zlib's own one-shot inflater and through a compressed
// variant to the bytes they came from, and their window fits them.
TEST(DeflateBlock, RoundTripsAndFitsTheWindow) {
  std::mt19937 random(7);
  for (const std::int64_t size : {std::int64_t{0}, std::int64_t{1}, std::int64_t{300}, std::int64_t{511},
                                  std::int64_t{513}, std::int64_t{40000}, std::int64_t{1} << 17}) {
    SCOPED_TRACE(size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Compressible but not trivial: short runs of a few letters.
    for (char& c : bytes) c = static_cast<char>('a' + random() % 4);
    const YBuffer packed = DeflateBlock(bytes.data(), size);
    ASSERT_GE(packed.GetSize(), 2);
    const int windowBits = (packed.GetData()[0] >> 4) + 8;
    EXPECT_LE(windowBits, 15);
    EXPECT_TRUE(size <= 512 ? windowBits == 9 : (std::int64_t{1} << windowBits) >= std::min<std::int64_t>(size, 32768));
    std::string inflated(static_cast<std::size_t>(size) + 1, '\0');
    uLongf length = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length, packed.GetData(),
                         static_cast<uLong>(packed.GetSize())),
              Z_OK);
    inflated.resize(length);
    EXPECT_EQ(inflated, bytes);
    if (size > 1000) {
      EXPECT_LT(packed.GetSize(), size / 2);
    }

    YVariant value;
    YBuffer copy = packed;
    value.SetCompressedBuffer(std::move(copy));
    EXPECT_TRUE(value.IsCompressed());
    YMemoryStream out;
    value.WriteBufferToStream(out, true, true, size + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(out.GetSize())), bytes);
  }
}

}  // namespace
