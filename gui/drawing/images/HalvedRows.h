#pragma once

#include <cstdint>

// One row of a halved picture from the two source rows over it: each pixel the 2 x 2 block's
// alpha-weighted mean (a plain mean where all four are opaque, the first pixel's colour where none
// is seen).
inline void HalveRowPair(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out,
                         std::int32_t halfWidth) {
  for (std::int32_t i = 0; i < halfWidth; ++i) {
    const std::uint32_t block[4] = {top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]};
    const std::uint32_t alphaSum = (block[0] >> 24) + (block[1] >> 24) + (block[2] >> 24) + (block[3] >> 24);
    std::uint32_t result;
    if (alphaSum == 4 * 255) {
      // The three colour bytes summed at once, each in a 16-bit lane of its own.
      const auto lanes = [](std::uint32_t p) {
        return (std::uint64_t{p} & 0xFF) | (std::uint64_t{p} & 0xFF00) << 8 | (std::uint64_t{p} & 0xFF0000) << 16;
      };
      const std::uint64_t sum = ((lanes(block[0]) + lanes(block[1]) + lanes(block[2]) + lanes(block[3])) >> 2) &
                                0x000000FF00FF00FFull;
      result = 0xFF000000u | static_cast<std::uint32_t>(sum & 0xFF) | static_cast<std::uint32_t>(sum >> 8 & 0xFF00) |
               static_cast<std::uint32_t>(sum >> 16 & 0xFF0000);
    } else if (alphaSum != 0) {
      result = (alphaSum >> 2) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sum = 0;
        for (std::uint32_t p : block) sum += ((p >> shift) & 0xFF) * (p >> 24);
        result |= (sum / alphaSum) << shift;
      }
    } else {
      result = block[0] & 0x00FFFFFF;
    }
    out[i] = result;
  }
}
