/*
 * Feeds a sample buffer through a libFLAC encoder whose output goes to a YStream by callbacks. The
 * stream travels as the callbacks' untyped data pointer, and each stream operation runs inside
 * FlacCallbackStatus, which turns its outcome into the status libFLAC expects. WriteFlacSamples
 * configures the encoder, initialises it, converts and interleaves the samples block by block,
 * then finishes; libFLAC needs that order, since its settings are refused once the encoder is
 * initialised. The encoder is owned by a unique_ptr, so every raise deletes it on the way out.
 */
#include "files/audio/FlacWriter.h"

#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/FlacCallbackStatus.h"
#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"

namespace {

// Sample slots per hand-over, shared by the channels: 2 channels give blocks of 2048 frames, 8
// give 512.
constexpr std::int32_t kInterleaved = 4096;

YStream& StreamOf(void* data) { return *static_cast<YStream*>(data); }

FLAC__StreamEncoderWriteStatus WriteBytes(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                          std::uint32_t, std::uint32_t, void* data) {
  if (bytes == 0) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
  return FlacCallbackStatus([&] { StreamOf(data).Write(buffer, static_cast<std::int64_t>(bytes)); },
                            FLAC__STREAM_ENCODER_WRITE_STATUS_OK, FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR);
}

// A stream that cannot seek back answers "unsupported": the encoder then leaves the stream
// information as it first wrote it.
FLAC__StreamEncoderSeekStatus SeekTo(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* data) {
  return FlacCallbackStatus([&] { StreamOf(data).Seek(static_cast<std::int64_t>(offset), 0); },
                            FLAC__STREAM_ENCODER_SEEK_STATUS_OK, FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED);
}

// libFLAC notes positions through this while writing its header and seeks back to them at the end,
// so the FLAC data may begin part way into the stream.
FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* data) {
  return FlacCallbackStatus([&] { *offset = static_cast<FLAC__uint64>(StreamOf(data).GetPosition()); },
                            FLAC__STREAM_ENCODER_TELL_STATUS_OK, FLAC__STREAM_ENCODER_TELL_STATUS_UNSUPPORTED);
}

void IgnoreMetadata(const FLAC__StreamEncoder*, const FLAC__StreamMetadata*, void*) {}

struct EncoderDeleter {
  void operator()(FLAC__StreamEncoder* encoder) const { FLAC__stream_encoder_delete(encoder); }
};
using Encoder = std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter>;

[[noreturn]] void ThrowFlacError(const char* text, const char* detail) {
  YString message = YString::Literal(text);
  if (detail != nullptr) message.Append(YString::Literal(detail));
  throw YException(message);
}

// The state text is fetched while the encoder still exists; unwinding deletes it afterwards.
[[noreturn]] void ThrowStateError(const char* text, const Encoder& encoder) {
  const char* state = FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(encoder.get())];
  ThrowFlacError(text, state);
}

// Overs are clamped rather than wrapped: a wrapped 16-bit over is a full-scale click.
float Bounded(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// The cast truncates toward zero: 0.5 gives 16382.5 and so 16382, −0.5 gives −16382.
std::int32_t To16Bits(float v) { return static_cast<std::int32_t>(Bounded(v) * 32765.0f); }
// The product is taken in double because a float's 24-bit mantissa could round it before the
// truncation.
std::int32_t To24Bits(float v) { return static_cast<std::int32_t>(static_cast<double>(Bounded(v)) * 8388605.0); }

}  // namespace

void WriteFlacSamples(const YSampleBuffer& buffer, YStream& stream) {
  Encoder encoder(FLAC__stream_encoder_new());
  if (!encoder) ThrowFlacError("Error allocating FLAC encoder.", nullptr);
  const std::int32_t channels = buffer.GetChannelCount();
  const std::int32_t frames = buffer.GetLength();
  const bool wide = buffer.GetBitsPerSample() >= 24;
  const double rate = buffer.GetSampleRate();
  // Clamped before the cast to 32 bits, which is undefined for a value out of range; a rate that
  // is infinite or NaN becomes 0.
  const double rounded = std::isfinite(rate) ? std::clamp(std::nearbyint(rate), 0.0, 4294967295.0) : 0.0;
  FLAC__StreamEncoder* e = encoder.get();
  if (!FLAC__stream_encoder_set_verify(e, true) || !FLAC__stream_encoder_set_compression_level(e, 8) ||
      !FLAC__stream_encoder_set_channels(e, static_cast<std::uint32_t>(std::max(channels, 0))) ||
      !FLAC__stream_encoder_set_bits_per_sample(e, wide ? 24 : 16) ||
      !FLAC__stream_encoder_set_sample_rate(e, static_cast<std::uint32_t>(rounded)) ||
      // Frames, not samples: an unseekable stream keeps this count, and flac refuses a stream that
      // announces more than it holds.
      !FLAC__stream_encoder_set_total_samples_estimate(e, static_cast<FLAC__uint64>(frames))) {
    ThrowFlacError("Error initializing FLAC encoder.", nullptr);
  }
  const FLAC__StreamEncoderInitStatus status =
      FLAC__stream_encoder_init_stream(e, WriteBytes, SeekTo, Tell, IgnoreMetadata, &stream);
  // Initialising also refuses a channel count outside 1 to 8, so the division by channels below
  // never meets 0.
  if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
    ThrowFlacError("Error initializing FLAC encoder.", FLAC__StreamEncoderInitStatusString[status]);
  }
  // Whole frames only: 3 channels give 1365 frames and leave one slot unused.
  const std::int32_t block = kInterleaved / channels;
  FLAC__int32 interleaved[kInterleaved];
  for (std::int32_t start = 0; start < frames; start += block) {
    const std::int32_t count = std::min(block, frames - start);
    for (std::int32_t c = 0; c < channels; ++c) {
      const float* source = buffer.GetChannel(c) + start;
      // Channel c starts at slot c and steps by the channel count: of 2 channels, channel 1 fills
      // slots 1, 3, 5 and so on.
      FLAC__int32* out = interleaved + c;
      if (wide) {
        for (std::int32_t i = 0; i < count; ++i) out[i * channels] = To24Bits(source[i]);
      } else {
        for (std::int32_t i = 0; i < count; ++i) out[i * channels] = To16Bits(source[i]);
      }
    }
    // libFLAC counts samples per channel here, so this is the number of frames, not of filled
    // slots.
    if (!FLAC__stream_encoder_process_interleaved(e, interleaved, static_cast<std::uint32_t>(count))) {
      ThrowStateError("Error encoding FLAC stream.", encoder);
    }
  }
  // Writes the last partial block and updates the stream information. Leaving this to the deleter
  // would lose the report of a failed write or verification.
  if (!FLAC__stream_encoder_finish(e)) ThrowStateError("Error finishing FLAC stream.", encoder);
}
