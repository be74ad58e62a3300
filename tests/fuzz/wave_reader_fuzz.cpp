// WAV files from users, then the chunk keeper over the same bytes: neither may read outside them.
#include <cstdint>

#include "dsp/samples/YWaveChunks.h"
#include "files/audio/WaveReader.h"
#include "tests/fuzz/FuzzAudioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAudioReader(data, size, ReadWaveSamples);
  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  YWaveChunks chunks;
  try {
    ReadWaveChunks(chunks, stream);
  } catch (const YException&) {
  }
  for (const YBuffer& chunk : chunks.chunks) FuzzCheck(chunk.GetSize() >= 8 && chunk.GetSize() <= 8 + 1048576);
  return 0;
}
