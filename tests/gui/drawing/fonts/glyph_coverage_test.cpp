#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/drawing/fonts/GlyphCoverage.h"

namespace {

// Rows of a 10 x 3 glyph, top first: one bit a pixel in two bytes a row (the last six bits are
// padding, set to show they are never read), and the same pixels as grey bytes.
constexpr std::uint8_t kBitRows[3][2] = {{0x81, 0x7F}, {0x5A, 0xBF}, {0xFF, 0xFF}};
constexpr std::uint8_t kCoverage[3][10] = {{255, 0, 0, 0, 0, 0, 0, 255, 0, 255},
                                           {0, 255, 0, 255, 255, 0, 255, 0, 255, 0},
                                           {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}};

// The rows laid out pitch bytes apart (bottom up for a negative pitch), each row's bytes first and
// filler after them; buffer is where the renderer's pointer would point.
struct LaidOut {
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* buffer;
};

LaidOut Lay(bool oneBit, std::int32_t pitch) {
  const std::int32_t stride = pitch < 0 ? -pitch : pitch;
  LaidOut laid{std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * 3, 0xA5), nullptr};
  for (std::int32_t y = 0; y < 3; ++y) {
    std::uint8_t* row = laid.bytes.data() + static_cast<std::size_t>(pitch < 0 ? 2 - y : y) * stride;
    if (oneBit) {
      row[0] = kBitRows[y][0];
      row[1] = kBitRows[y][1];
    } else {
      for (int x = 0; x < 10; ++x) row[x] = kCoverage[y][x];
    }
  }
  laid.buffer = laid.bytes.data();
  return laid;
}

TEST(GlyphCoverage, BitsAndGreyBytesBecomeTheSameCoverageWhateverThePitch) {
  struct Case {
    bool oneBit;
    std::int32_t pitch;
  };
  const Case cases[] = {{true, 2},   {true, 4},   {true, -2},   {true, -3},
                        {false, 10}, {false, 16}, {false, -10}, {false, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.oneBit ? "one bit" : "grey") << ", pitch " << c.pitch);
    const LaidOut laid = Lay(c.oneBit, c.pitch);
    std::uint8_t coverage[3][10];
    CopyGlyphCoverage(YGlyphBitmap{laid.buffer, 10, 3, c.pitch, c.oneBit}, &coverage[0][0]);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 10; ++x) EXPECT_EQ(coverage[y][x], kCoverage[y][x]) << "x " << x << ", y " << y;
    }
  }
}

}  // namespace
