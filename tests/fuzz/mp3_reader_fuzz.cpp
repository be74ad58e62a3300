// MPEG audio files from users, damaged frames and all.
#include <cstdint>

#include "files/audio/Mp3Reader.h"
#include "tests/fuzz/FuzzAudioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAudioReader(data, size, ReadMp3Samples);
  return 0;
}
