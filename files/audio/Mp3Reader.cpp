/*
 * Decodes MPEG audio with libmad's callback decoder into float vectors and moves them into the
 * buffer at the end. The input is first copied whole into memory, then handed to libmad in one
 * piece. The callbacks share one Mp3Client, which carries the input, the decoded channels and the
 * failure flag, and libmad runs them on the calling thread until one of them stops it.
 */
#include "files/audio/Mp3Reader.h"

#include <mad.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"

namespace {

// Keeps the input length within unsigned long, which has 32 bits on Windows.
constexpr std::int64_t kMaxInputBytes = std::int64_t{1} << 30;
// Decoded frames stop at 1 GiB of floats per channel.
constexpr std::size_t kMaxDecodedFrames = (std::size_t{1} << 30) / sizeof(float);

struct Mp3Client {
  const unsigned char* data = nullptr;
  unsigned long length = 0;
  bool handedOver = false;
  bool outOfMemory = false;
  unsigned int sampleRate = 0;
  // Channel 1 exists once a stereo frame came; it then starts as a copy of channel 0.
  std::vector<float> channels[2];
  bool stereo = false;
};

Mp3Client& Mp3ClientOf(void* data) { return *static_cast<Mp3Client*>(data); }

mad_flow HandInput(void* data, mad_stream* stream) {
  Mp3Client& client = Mp3ClientOf(data);
  // libmad asks again once it has used up the buffer; the whole input was in it, so the second
  // request ends the decode.
  if (client.handedOver) return MAD_FLOW_STOP;
  mad_stream_buffer(stream, client.data, client.length);
  client.handedOver = true;
  return MAD_FLOW_CONTINUE;
}

void AppendSamples(std::vector<float>& target, const mad_fixed_t* samples, unsigned int count) {
  const std::size_t start = target.size();
  target.resize(start + count);
  for (unsigned int i = 0; i < count; ++i) {
    // libmad's fixed-point numbers have 28 fractional bits: 0x08000000 becomes 0.5. Decoded peaks
    // can exceed full scale, hence the clamp.
    target[start + i] = std::clamp(static_cast<float>(samples[i]) * (1.0f / (1 << MAD_F_FRACBITS)), -1.0f, 1.0f);
  }
}

mad_flow TakeOutput(void* data, const mad_header*, mad_pcm* pcm) {
  Mp3Client& client = Mp3ClientOf(data);
  if (client.sampleRate == 0) client.sampleRate = pcm->samplerate;
  // Stopping raises no error: what was decoded up to here becomes the result.
  if (client.channels[0].size() + pcm->length > kMaxDecodedFrames) return MAD_FLOW_STOP;
  try {
    // Copying before this frame is appended keeps both channels equally long: after ten mono
    // frames of 1152 samples, channel 1 starts with the same 11520.
    if (pcm->channels >= 2 && !client.stereo) {
      client.channels[1] = client.channels[0];
      client.stereo = true;
    }
    AppendSamples(client.channels[0], pcm->samples[0], pcm->length);
    if (client.stereo) AppendSamples(client.channels[1], pcm->samples[pcm->channels >= 2 ? 1 : 0], pcm->length);
  } catch (...) {
    // An exception must not unwind through libmad's C code, so the failure is noted here and
    // raised after the decoder has finished.
    client.outOfMemory = true;
    return MAD_FLOW_BREAK;
  }
  return MAD_FLOW_CONTINUE;
}

mad_flow SkipDamagedFrame(void*, mad_stream*, mad_frame*) { return MAD_FLOW_CONTINUE; }

}  // namespace

void ReadMp3Samples(YSampleBuffer& buffer, YStream& stream) {
  YMemoryStream input;
  CopyStream(stream, input, kMaxInputBytes);
  // libmad reads this far past the end of the last frame.
  input.WriteZeros(MAD_BUFFER_GUARD);

  Mp3Client client;
  // Pointer and size are taken after the last write to input, so the length includes the guard
  // zeros. The memory must outlive the decoder run.
  client.data = input.GetData();
  client.length = static_cast<unsigned long>(input.GetSize());
  mad_decoder decoder;
  mad_decoder_init(&decoder, &client, HandInput, nullptr, nullptr, TakeOutput, SkipDamagedFrame, nullptr);
  mad_decoder_run(&decoder, MAD_DECODER_MODE_SYNC);
  mad_decoder_finish(&decoder);
  if (client.outOfMemory) throw YException(YString("Out of memory."));

  YSampleBuffer loaded;
  const std::int32_t channels = client.channels[0].empty() ? 0 : client.stereo ? 2 : 1;
  if (channels > 0) {
    loaded.SetSampleRate(client.sampleRate);
    // Fits 32 bits, since TakeOutput stops at 2^28 frames.
    const auto frames = static_cast<std::int32_t>(client.channels[0].size());
    loaded.Allocate(channels, frames);
    for (std::int32_t channel = 0; channel < channels; ++channel) {
      std::memcpy(loaded.GetChannel(channel), client.channels[channel].data(), std::size_t(frames) * sizeof(float));
    }
  }
  buffer.TakeOver(loaded);
}
