#include "files/audio/FlacSampleCodec.h"

#include "files/audio/FlacReader.h"

void FlacSampleCodec::Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer) {
  ReadFlacSamplesUpTo(buffer, stream, frameLimit);
}

void InstallFlacSampleCodec() {
  static FlacSampleCodec codec;
  SetCustomSampleCodec(&codec);
}
