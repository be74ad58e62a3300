// YAF files from users.
#include <cstdint>

#include "files/audio/YafReader.h"
#include "tests/fuzz/FuzzAudioReader.h"

// Runs the shared audio reader check on the raw input, with ReadYafSamples as reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAudioReader(data, size, ReadYafSamples);
  return 0;
}
