/*
 * Walks the chunks of an AIFF or AIFF-C stream and turns its sound data into float channels.
 * ReadAiffSamples checks the form header, then goes from chunk to chunk until the sound data; a
 * format chunk met on the way fills an AiffFormat, which decides how the bytes are swapped and
 * converted. Big-endian samples are reversed in memory first, because ConvertInterleavedSamples
 * expects little-endian ones. The result is built in a separate buffer and handed over as the last
 * step.
 */
#include "files/audio/AiffReader.h"

#include <cmath>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AudioFileErrors.h"
#include "files/audio/ByteOrder.h"
#include "files/audio/ConvertInterleavedSamples.h"
#include "foundation/streams/YStream.h"

namespace {

enum class AiffEncoding { BigInteger, LittleInteger, BigFloat };

struct AiffFormat {
  bool seen = false;
  std::int32_t channels = 0;
  std::int32_t bitsPerSample = 0;
  double sampleRate = 0.0;
  AiffEncoding encoding = AiffEncoding::BigInteger;
};

[[noreturn]] void ThrowNotAiff() { ThrowInvalidFileContents("The stream is not an AIFF standard file."); }
[[noreturn]] void ThrowNoSamples() { ThrowInvalidFileContents("Could not load AIFF samples."); }

void ReadRequired(YStream& stream, void* buffer, std::int64_t length) {
  if (!ReadWhole(stream, buffer, length)) ThrowReadError();
}

void ReadCompression(YStream& stream, AiffFormat& format) {
  std::uint8_t type[4];
  ReadRequired(stream, type, sizeof type);
  if (HasTag(type, "NONE") || HasTag(type, "twos")) {
    format.encoding = AiffEncoding::BigInteger;
  } else if (HasTag(type, "sowt")) {
    format.encoding = AiffEncoding::LittleInteger;
  } else if (HasTag(type, "fl32") || HasTag(type, "FL32")) {
    format.encoding = AiffEncoding::BigFloat;
    // The type fixes the depth, so it replaces the one already read from the chunk.
    format.bitsPerSample = 32;
  } else if (HasTag(type, "fl64") || HasTag(type, "FL64")) {
    format.encoding = AiffEncoding::BigFloat;
    format.bitsPerSample = 64;
  } else {
    ThrowNotAiff();
  }
}

AiffFormat ReadCommonChunk(YStream& stream, std::int64_t size, bool compressed) {
  if (size < 18) ThrowNotAiff();
  std::uint8_t field[18];
  ReadRequired(stream, field, sizeof field);
  AiffFormat format;
  format.seen = true;
  format.channels = static_cast<std::int16_t>(LoadBig16(field));
  // Bytes 2 to 5 hold the standard's frame count, which is not used: the length of the sound data
  // decides the number of frames.
  format.bitsPerSample = static_cast<std::int16_t>(LoadBig16(field + 6));
  format.sampleRate = std::round(DecodeExtendedFloat(field + 8));
  if (format.channels <= 0 || !std::isfinite(format.sampleRate) || format.sampleRate <= 0.0) ThrowNotAiff();
  std::int64_t consumed = 18;
  // An AIFF-C chunk too short to hold a type keeps the default, big-endian integers.
  if (compressed && size >= 22) {
    ReadCompression(stream, format);
    consumed = 22;
  }
  // Chunks are padded to an even length that the size field leaves out: for a size of 23, 24 - 22
  // = 2 bytes remain.
  SkipForward(stream, size + (size & 1) - consumed);
  return format;
}

}  // namespace

double DecodeExtendedFloat(const unsigned char* bytes) {
  const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
  const std::uint32_t high = LoadBig32(bytes + 2);
  const std::uint32_t low = LoadBig32(bytes + 6);
  double value;
  if (exponent == 0 && high == 0 && low == 0) {
    value = 0.0;
  } else if (exponent == 32767) {
    // Infinity and NaN encodings both end up here, and ReadCommonChunk refuses the result as not
    // finite.
    value = HUGE_VAL;
  } else {
    // The exponent is biased by 16383 and the top mantissa bit counts as 1, so the high word
    // weighs 2^(exponent - 16383 - 31). For 44100 the exponent is 16398 and the high word
    // 0xAC440000, or 44100 x 65536; times 2^-16 that gives 44100.
    value = std::ldexp(static_cast<double>(high), exponent - 16414) + std::ldexp(static_cast<double>(low), exponent - 16446);
  }
  return (bytes[0] & 0x80) != 0 ? -value : value;
}

void ReadAiffSamples(YSampleBuffer& buffer, YStream& stream) {
  std::uint8_t form[12];
  ReadRequired(stream, form, 4);
  if (!HasTag(form, "FORM")) ThrowNotAiff();
  ReadRequired(stream, form + 4, 8);
  const bool compressed = HasTag(form + 8, "AIFC");
  if (!compressed && !HasTag(form + 8, "AIFF")) ThrowNotAiff();

  const std::int64_t fileSize = stream.GetSize();
  AiffFormat format;
  std::int64_t soundSize = 0;
  for (;;) {
    std::uint8_t head[8];
    // A stream that ends without sound data leaves the loop here, through the read error.
    ReadRequired(stream, head, sizeof head);
    const std::int64_t size = LoadBig32(head + 4);
    if (stream.GetPosition() + size > fileSize) {
      if (HasTag(head, "SSND")) ThrowNoSamples();
      ThrowNotAiff();
    }
    if (HasTag(head, "SSND")) {
      soundSize = size;
      break;
    }
    if (HasTag(head, "COMM")) {
      format = ReadCommonChunk(stream, size, compressed);
    } else {
      SkipForward(stream, size + (size & 1));
    }
  }
  // Sound data before its format cannot be framed.
  if (!format.seen) ThrowNotAiff();

  std::uint8_t soundHead[8];
  ReadRequired(stream, soundHead, sizeof soundHead);
  const std::int64_t offset = LoadBig32(soundHead);
  // Also catches a chunk of fewer than 8 bytes, where the right side is negative.
  if (offset > soundSize - 8) ThrowNoSamples();
  SkipForward(stream, offset);
  const std::int64_t dataBytes = soundSize - 8 - offset;
  // Checked before the vector is sized, so a length field cannot claim more memory than the stream
  // has bytes.
  if (dataBytes > RemainingBytes(stream)) ThrowNoSamples();
  CheckSourceBits(format.bitsPerSample);

  std::vector<std::uint8_t> data(static_cast<std::size_t>(dataBytes));
  if (!ReadWhole(stream, data.data(), dataBytes)) ThrowNoSamples();
  if (format.encoding != AiffEncoding::LittleInteger) SwapSampleBytes(data.data(), dataBytes, format.bitsPerSample / 8);

  YSampleBuffer loaded;
  loaded.SetSampleRate(format.sampleRate);
  loaded.SetBitsPerSample(format.bitsPerSample);
  const bool isFloat = format.encoding == AiffEncoding::BigFloat;
  loaded.SetFloatSource(isFloat);
  ConvertInterleavedSamples(loaded, data.data(), dataBytes, format.bitsPerSample, format.channels, isFloat, 0, 0,
                            ByteSamples::Signed);
  buffer.TakeOver(loaded);
}
