/*
 * Connects the custom-sample codec interface to the FLAC reader and writer; the buffer Encode
 * builds merely points at the caller's samples for that one call.
 */
#include "files/audio/FlacSampleCodec.h"

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/FlacReader.h"
#include "files/audio/FlacWriter.h"

void FlacSampleCodec::Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer) {
  ReadFlacSamplesUpTo(buffer, stream, frameLimit);
}

void FlacSampleCodec::Encode(const float* samples, std::int32_t frames, YStream& stream) {
  // A view: the writer only reads the channel.
  float* channel = const_cast<float*>(samples);
  YSampleBuffer view;
  view.SetSampleRate(48000.0);
  view.SetBitsPerSample(24);
  view.SetChannels(&channel, 1, frames, 0);
  WriteFlacSamples(view, stream);
}

void InstallFlacSampleCodec() {
  // One instance, built on the first call; a repeat passes the same address again.
  static FlacSampleCodec codec;
  SetCustomSampleCodec(&codec);
}
