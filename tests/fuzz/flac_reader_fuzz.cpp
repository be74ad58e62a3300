// FLAC files from users and FLAC samples inside stored settings. The frame limit keeps a stream of
// long silent frames within the fuzzer's memory; the reader's own cap is 1 GiB per channel.
#include <cstdint>

#include "files/audio/FlacReader.h"
#include "tests/fuzz/FuzzAudioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAudioReader(data, size, [](YSampleBuffer& buffer, YStream& stream) { ReadFlacSamples(buffer, stream, 1 << 20); });
  return 0;
}
