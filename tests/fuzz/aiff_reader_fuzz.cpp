// AIFF and AIFF-C files from users.
#include <cstdint>

#include "files/audio/AiffReader.h"
#include "tests/fuzz/FuzzAudioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAudioReader(data, size, ReadAiffSamples);
  return 0;
}
