#pragma once

#include <cstdint>

class YSampleBuffer;
class YStream;

// How a generator's custom sample travels inside stored settings: a FLAC stream of one channel,
// 24 bits, 48000 Hz, compression level 8. The audio-file layer installs the real codec at library
// start-up; the neutral one decodes nothing ("Could not load FLAC file.") and has no encoder, so
// settings are then saved in the older raw form that every loader reads.
class YCustomSampleCodec {
 public:
  virtual ~YCustomSampleCodec() = default;

  // Decodes a whole stream from its position into buffer's float channels, at most frameLimit
  // frames: decoding stops there, so a longer stream comes back with more frames than the caller
  // asked for but never with an unbounded number. Raises the reader's texts for a stream it
  // rejects; the buffer changes only on success.
  virtual void Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer);
  virtual bool CanEncode() const { return false; }
  // Appends the stream of the frames (each within −1 … 1) to the stream. Raises when there is no
  // encoder or it fails.
  virtual void Encode(const float* samples, std::int32_t frames, YStream& stream);
};

YCustomSampleCodec& GetCustomSampleCodec();
// Installs a codec (nullptr restores the neutral one) and returns the one it replaces.
YCustomSampleCodec* SetCustomSampleCodec(YCustomSampleCodec* codec);
