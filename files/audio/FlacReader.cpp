/*
 * Decodes a FLAC stream with libFLAC into float channels. DecodeFlac hands a FlacClient to the
 * decoder, whose callbacks read from the YStream, note the stream information and append each
 * decoded block to one CollectedChannel per channel. The stream information has to arrive before
 * the first block, because it sizes the channel list and sets the shift that Collect uses. Once
 * decoding ends, the collected samples are checked, copied into a fresh buffer and handed over.
 * The two public readers differ only in what happens at the frame limit: one fails, the other
 * keeps what it has.
 */
#include "files/audio/FlacReader.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/FlacCallbackStatus.h"
#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"

namespace {

// A small stream of long silent frames can decode to any size: each channel stops at 1 GiB.
constexpr std::int64_t kMaxCollectedFrames = (std::int64_t{1} << 30) / 4;
// Room taken ahead for the length the stream information announces, which may lie.
constexpr std::uint64_t kMaxReservedFrames = std::uint64_t{1} << 22;

// One channel's samples as they are decoded, already scaled: grown without clearing, to the
// length the stream information announced at first.
class CollectedChannel {
 public:
  // Room for count more samples behind the collected ones.
  float* Extend(std::size_t count, std::size_t reserve) {
    if (length + count > capacity) {
      // The first call takes the announced length at once; later growth at least doubles, so
      // copies stay rare. With 1000 samples in a full capacity of 1000, asking for 500 more gives
      // room for 2000.
      const std::size_t grown = std::max({length + count, capacity * 2, reserve});
      // The members change only after this allocation has succeeded, so a failure leaves the
      // collected samples intact.
      std::unique_ptr<float[]> larger(new float[grown]);
      if (length > 0) std::memcpy(larger.get(), samples.get(), length * sizeof(float));
      samples = std::move(larger);
      capacity = grown;
    }
    float* end = samples.get() + length;
    // The new samples count as collected before they are written, so the caller must fill all of
    // them. The returned pointer holds until the next growth.
    length += count;
    return end;
  }
  std::size_t GetLength() const { return length; }
  const float* GetSamples() const { return samples.get(); }

 private:
  std::unique_ptr<float[]> samples;
  std::size_t capacity = 0;
  std::size_t length = 0;
};

struct FlacClient {
  YStream* stream = nullptr;
  std::vector<CollectedChannel> channels;
  // The announced length, 0 when unknown. It only guides the first allocation; the real length is
  // what was collected.
  std::uint64_t totalSamples = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t channelCount = 0;
  std::uint32_t bitsPerSample = 0;
  // Lifts a sample to 32 bits.
  std::int32_t shift = 0;
  // In frames, that is samples per channel.
  std::int64_t frameLimit = 0;
  // Decoding stops at the limit and keeps what it has, rather than refusing the stream.
  bool stopAtLimit = false;
  // Tells a deliberate stop from a failure, since both end the decoder with an abort status.
  bool reachedLimit = false;
};

FlacClient& ClientOf(void* data) { return *static_cast<FlacClient*>(data); }

FLAC__StreamDecoderReadStatus ReadBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data) {
  // A request for no bytes could never make progress.
  if (*bytes == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  try {
    const std::int64_t got = ClientOf(data).stream->Read(buffer, static_cast<std::int64_t>(*bytes));
    if (got <= 0) {
      *bytes = 0;
      return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    *bytes = static_cast<size_t>(got);
    return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
  } catch (...) {
    // The decoder is a C library, so an exception must end here and become a status.
    return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  }
}

// The decoder's offsets are absolute, hence origin 0.
FLAC__StreamDecoderSeekStatus SeekTo(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* data) {
  return FlacCallbackStatus([&] { ClientOf(data).stream->Seek(static_cast<std::int64_t>(offset), 0); },
                            FLAC__STREAM_DECODER_SEEK_STATUS_OK, FLAC__STREAM_DECODER_SEEK_STATUS_ERROR);
}

FLAC__StreamDecoderTellStatus Tell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* data) {
  return FlacCallbackStatus([&] { *offset = static_cast<FLAC__uint64>(ClientOf(data).stream->GetPosition()); },
                            FLAC__STREAM_DECODER_TELL_STATUS_OK, FLAC__STREAM_DECODER_TELL_STATUS_ERROR);
}

FLAC__StreamDecoderLengthStatus Length(const FLAC__StreamDecoder*, FLAC__uint64* length, void* data) {
  return FlacCallbackStatus([&] { *length = static_cast<FLAC__uint64>(ClientOf(data).stream->GetSize()); },
                            FLAC__STREAM_DECODER_LENGTH_STATUS_OK, FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR);
}

FLAC__bool IsEnd(const FLAC__StreamDecoder*, void* data) {
  try {
    return ClientOf(data).stream->IsEnd();
  } catch (...) {
    // A stream that cannot answer is reported as ended, which stops the decoder from asking for
    // more.
    return true;
  }
}

void TakeMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data) {
  if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  FlacClient& client = ClientOf(data);
  const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
  // In the stream information 0 means unknown, so such a field keeps the value held before.
  if (info.total_samples != 0) client.totalSamples = info.total_samples;
  if (info.sample_rate != 0) client.sampleRate = info.sample_rate;
  if (info.channels != 0) client.channelCount = info.channels;
  if (info.bits_per_sample != 0) client.bitsPerSample = info.bits_per_sample;
  try {
    client.channels.resize(client.channelCount);
  } catch (...) {
    // An empty list no longer matches channelCount, so Collect aborts and DecodeFlac reports the
    // failure.
    client.channels.clear();
  }
  // 16-bit samples are lifted by 16 and 24-bit ones by 8; 32-bit ones stay as they are.
  client.shift = client.bitsPerSample > 0 && client.bitsPerSample < 32 ? 32 - static_cast<std::int32_t>(client.bitsPerSample) : 0;
}

FLAC__StreamDecoderWriteStatus Collect(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                       const FLAC__int32* const samples[], void* data) {
  FlacClient& client = ClientOf(data);
  const FLAC__FrameHeader& header = frame->header;
  // A frame of another layout than the stream information would index past one of the arrays.
  if (header.channels != client.channelCount || header.bits_per_sample != client.bitsPerSample ||
      client.channels.size() != client.channelCount) {
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  // Each block extends the channels by the same count, so the first one's length speaks for the
  // others.
  const std::size_t collected = client.channels.empty() ? 0 : client.channels[0].GetLength();
  std::uint32_t taken = header.blocksize;
  if (static_cast<std::int64_t>(collected + header.blocksize) > client.frameLimit) {
    if (!client.stopAtLimit) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    // With a limit of 10000 and 8192 frames collected, a block of 4096 adds 1808. If the previous
    // block ended exactly at the limit, this adds 0.
    taken = static_cast<std::uint32_t>(client.frameLimit - static_cast<std::int64_t>(collected));
    client.reachedLimit = true;
  }
  // A sample outside its depth is clamped before it is lifted, so the shift cannot overflow.
  const std::int32_t lowest = INT32_MIN >> client.shift;
  const std::int32_t highest = INT32_MAX >> client.shift;
  // An unknown length reserves nothing, and Extend then grows by need and doubling alone.
  const auto reserve = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(std::min<std::uint64_t>(client.totalSamples, kMaxReservedFrames)), client.frameLimit));
  constexpr double kScale = 1.0 / 2147483647.0;
  try {
    for (std::uint32_t channel = 0; channel < client.channelCount; ++channel) {
      const FLAC__int32* source = samples[channel];
      float* out = client.channels[channel].Extend(taken, reserve);
      for (std::uint32_t i = 0; i < taken; ++i) {
        // Shifted as unsigned, because a left shift of a negative signed value is not defined in
        // every C++ standard.
        const auto lifted =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(std::clamp(source[i], lowest, highest)) << client.shift);
        // A 16-bit 16384 is lifted to 1073741824 and comes out as 0.5. Full scale, 32767, gives
        // about 0.99997, as the lifted low bits are zero.
        out[i] = static_cast<float>(lifted * kScale);
      }
    }
  } catch (...) {
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  return client.reachedLimit ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC requires this callback and goes on by itself after reporting an error; DecodeFlac judges
// the outcome afterwards.
void IgnoreError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

// Frees the decoder on every way out of DecodeFlac, including the throws.
struct DecoderDeleter {
  void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};

[[noreturn]] void ThrowFlacError(const char* text) { throw YException(YString::Literal(text)); }

void DecodeFlac(YSampleBuffer& buffer, YStream& stream, std::int32_t maxFrames, bool stopAtLimit) {
  std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder(FLAC__stream_decoder_new());
  if (!decoder) ThrowFlacError("Error allocating FLAC decoder.");
  FLAC__stream_decoder_set_md5_checking(decoder.get(), true);
  FlacClient client;
  client.stream = &stream;
  client.stopAtLimit = stopAtLimit;
  client.frameLimit = std::min<std::int64_t>({maxFrames, YSampleBuffer::kMaxFrames, kMaxCollectedFrames});
  if (FLAC__stream_decoder_init_stream(decoder.get(), ReadBytes, SeekTo, Tell, Length, IsEnd, Collect, TakeMetadata,
                                       IgnoreError, &client) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    ThrowFlacError("Error initializing FLAC decoder.");
  }
  // An abort from Collect makes the call return false, so reaching the limit has to be accepted
  // separately.
  const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder.get()) || client.reachedLimit;
  decoder.reset();
  // Also catches a stream without stream information, whose fields are all still 0. Rates below
  // 11000, such as 8000, are refused.
  if (!decoded || client.bitsPerSample < 8 || client.bitsPerSample > 64 || client.sampleRate < 11000 ||
      client.sampleRate > 9999999 || client.channelCount < 1 || client.channelCount > 8 ||
      client.channels.size() != client.channelCount) {
    ThrowFlacError("Could not load FLAC file.");
  }

  // Filled apart from the caller's buffer, so an allocation that throws here leaves that one
  // unchanged.
  YSampleBuffer loaded;
  loaded.SetBitsPerSample(static_cast<std::int32_t>(client.bitsPerSample));
  loaded.SetFloatSource(false);
  loaded.SetSampleRate(client.sampleRate);
  const auto frames = static_cast<std::int32_t>(client.channels[0].GetLength());
  loaded.Allocate(static_cast<std::int32_t>(client.channelCount), frames);
  for (std::uint32_t channel = 0; channel < client.channelCount; ++channel) {
    // Without frames a channel may have no storage at all, and memcpy must not be given a null
    // pointer.
    if (frames == 0) break;
    std::memcpy(loaded.GetChannel(static_cast<std::int32_t>(channel)), client.channels[channel].GetSamples(),
                static_cast<std::size_t>(frames) * sizeof(float));
  }
  buffer.TakeOver(loaded);
}

}  // namespace

void ReadFlacSamples(YSampleBuffer& buffer, YStream& stream, std::int32_t maxFrames) {
  // A stream longer than maxFrames is refused as a whole, with the general load error.
  DecodeFlac(buffer, stream, maxFrames, false);
}

void ReadFlacSamplesUpTo(YSampleBuffer& buffer, YStream& stream, std::int32_t frameLimit) {
  // A negative limit counts as 0, which yields a buffer with the stream's format and no frames.
  DecodeFlac(buffer, stream, std::max(frameLimit, 0), true);
}
