/*
 * Reverses the bytes of samples in place, choosing the loop by sample width.
 */
#include "files/audio/ByteOrder.h"

#include <utility>

namespace {

template <typename Word, Word (*Swap)(Word)>
void SwapWords(std::uint8_t* data, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    Word word;
    // Copied through a local word, since data need not be aligned for Word.
    std::memcpy(&word, data + i * sizeof(Word), sizeof(Word));
    word = Swap(word);
    std::memcpy(data + i * sizeof(Word), &word, sizeof(Word));
  }
}

std::uint16_t Swap16(std::uint16_t word) { return __builtin_bswap16(word); }
std::uint32_t Swap32(std::uint32_t word) { return __builtin_bswap32(word); }
std::uint64_t Swap64(std::uint64_t word) { return __builtin_bswap64(word); }

}  // namespace

void SwapSampleBytes(std::uint8_t* data, std::int64_t byteCount, std::int32_t width) {
  switch (width) {
    case 2:
      SwapWords<std::uint16_t, Swap16>(data, byteCount / 2);
      break;
    case 3:
      // Only the outer bytes trade places: 01 02 03 becomes 03 02 01. One or two bytes left over
      // at the end stay as they are.
      for (std::int64_t i = 0; i + 3 <= byteCount; i += 3) std::swap(data[i], data[i + 2]);
      break;
    case 4:
      SwapWords<std::uint32_t, Swap32>(data, byteCount / 4);
      break;
    case 8:
      SwapWords<std::uint64_t, Swap64>(data, byteCount / 8);
      break;
    default:
      break;
  }
}
