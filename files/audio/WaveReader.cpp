/*
 * Walks the chunks of a RIFF WAVE stream in two separate passes, both starting with ReadWaveHeader
 * at the current position. ReadWaveSamples gathers the format chunk into a WaveFormat, stops at
 * the first data chunk and checks the declared size before it allocates. The samples go straight
 * into the channel for mono 32-bit float, or block by block through ConvertInterleavedFrames. They
 * land in a local buffer that TakeOver hands on last, while ReadWaveChunks fills the caller's
 * object as it goes.
 */
#include "files/audio/WaveReader.h"

#include <algorithm>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AudioFileErrors.h"
#include "files/audio/ByteOrder.h"
#include "files/audio/ConvertInterleavedSamples.h"
#include "foundation/streams/YStream.h"

namespace {

constexpr std::uint16_t kTagInteger = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The extensible format's extra fields up to the first two bytes of its sub-format GUID, which
// hold the plain format tag.
constexpr std::int64_t kExtensibleFormatSize = 40;
constexpr std::int64_t kMaxKeptChunk = 1048576;
constexpr std::int32_t kFramesPerBlock = 4096;

struct WaveFormat {
  bool seen = false;
  bool isFloat = false;
  std::int32_t channels = 0;
  std::int32_t bitsPerSample = 0;
  std::uint32_t sampleRate = 0;
};

// RIFF chunks start at even offsets and do not count the pad byte in their size: 5 gives 6, 6
// stays 6.
std::int64_t PadToEven(std::int64_t size) { return (size + 1) & ~std::int64_t{1}; }

void ReadWaveHeader(YStream& stream) {
  std::uint8_t header[12];
  if (!ReadWhole(stream, header, sizeof header)) ThrowInvalidFileContents("No WAVe header found.");
  if (!HasTag(header, "RIFF")) ThrowInvalidFileContents("The stream is not a RIFF standard file.");
  if (!HasTag(header + 8, "WAVE")) ThrowInvalidFileContents("Note a WAVe file.");
}

bool FormatTagIsFloat(std::uint16_t tag) {
  if (tag == kTagFloat) return true;
  if (tag != kTagInteger) ThrowInvalidFileContents("Invalid WAVe file format tag contents.");
  return false;
}

WaveFormat ReadFormatChunk(YStream& stream) {
  // Four bytes of chunk size and the 16 bytes of a plain format chunk; the offsets below count
  // from the size field, so the tag is at 4 and the bits per sample at 18.
  std::uint8_t field[20];
  if (!ReadWhole(stream, field, sizeof field)) ThrowInvalidFileContents("No format chunk found.");
  const auto size = static_cast<std::int32_t>(LoadLittle32(field));
  // A shorter chunk would make the skip below run backwards.
  if (size < 16) ThrowInvalidFileContents("No format chunk found.");
  WaveFormat format;
  format.seen = true;
  format.channels = LoadLittle16(field + 6);
  format.sampleRate = LoadLittle32(field + 8);
  format.bitsPerSample = LoadLittle16(field + 18);
  const std::uint16_t tag = LoadLittle16(field + 4);
  std::int64_t consumed = 16;
  // The plain tag sits at content offset 24, which is 8 in extension once the first 16 bytes are
  // gone. An extensible chunk shorter than 40 bytes keeps isFloat false, so its samples count as
  // integers.
  if (tag == kTagExtensible) {
    if (size >= kExtensibleFormatSize) {
      std::uint8_t extension[kExtensibleFormatSize - 16];
      if (!ReadWhole(stream, extension, sizeof extension)) ThrowInvalidFileContents("No format chunk found.");
      consumed = kExtensibleFormatSize;
      format.isFloat = FormatTagIsFloat(LoadLittle16(extension + 8));
    }
  } else {
    format.isFloat = FormatTagIsFloat(tag);
  }
  // Leaves the stream at the next chunk: after 16 bytes of an 18-byte chunk 2 remain, and a size
  // of 17 also leaves 2 with its pad byte.
  SkipForward(stream, PadToEven(size) - consumed);
  return format;
}

void ReadFloatMono(YSampleBuffer& loaded, YStream& stream, std::int64_t bytes) {
  // One channel of 32-bit floats is already laid out like the channel, so no block is needed
  // between. The channel must have room for bytes / 4 frames.
  float* samples = loaded.GetChannel(0);
  if (!ReadWhole(stream, samples, bytes)) ThrowInvalidFileContents("Could not load WAV samples.");
  // In place, for the same values as the conversion gives.
  ConvertInterleavedFrames(loaded, samples, bytes, 32, 1, true, 0, 0);
}

// bytes must be a whole multiple of the frame size, as ReadWaveSamples makes it; then each block
// ends on a frame border and no sample is split between two reads. 16-bit stereo has 4 bytes a
// frame, so a block holds up to 16384 bytes.
void ReadFrameBlocks(YSampleBuffer& loaded, YStream& stream, const WaveFormat& format, std::int64_t bytes) {
  const std::int64_t frameBytes = std::int64_t{format.channels} * (format.bitsPerSample / 8);
  // Never larger than the data: a file of many wide channels may hold no whole frame.
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(bytes, frameBytes * kFramesPerBlock)));
  std::int32_t frame = 0;
  while (bytes > 0) {
    const std::int64_t want = std::min<std::int64_t>(bytes, frameBytes * kFramesPerBlock);
    if (!ReadWhole(stream, block.data(), want)) ThrowInvalidFileContents("Could not load WAV samples.");
    ConvertInterleavedFrames(loaded, block.data(), want, format.bitsPerSample, format.channels, format.isFloat, 0,
                             frame);
    frame += static_cast<std::int32_t>(want / frameBytes);
    bytes -= want;
  }
}

}  // namespace

void ReadWaveSamples(YSampleBuffer& buffer, YStream& stream) {
  ReadWaveHeader(stream);
  WaveFormat format;
  // Stays -1 when no data chunk turns up, which skips the loading below.
  std::int64_t dataSize = -1;
  if (!stream.IsEnd()) {
    for (;;) {
      std::uint8_t identifier[4];
      if (!ReadWhole(stream, identifier, sizeof identifier)) ThrowInvalidFileContents("No chunk identifier found.");
      if (HasTag(identifier, "fmt ")) {
        format = ReadFormatChunk(stream);
      } else {
        std::uint8_t field[4];
        const bool isData = HasTag(identifier, "data");
        if (!ReadWhole(stream, field, sizeof field)) {
          ThrowInvalidFileContents(isData ? "No data chunk length found." : "No unknown chunk length found.");
        }
        const std::int64_t size = static_cast<std::int32_t>(LoadLittle32(field));
        if (isData) {
          if (size <= 0) ThrowInvalidFileContents("Invalid data chunk length.");
          dataSize = size;
          // The walk ends with the stream on the first sample, so a format chunk that comes after
          // the data is not seen and the check below raises.
          break;
        }
        if (size < -2) ThrowInvalidFileContents("Invalid unknown chunk length.");
        SkipForward(stream, PadToEven(size));
      }
      if (stream.IsEnd()) break;
    }
  }

  YSampleBuffer loaded;
  loaded.SetBitsPerSample(format.bitsPerSample);
  loaded.SetFloatSource(format.isFloat);
  if (dataSize > 0) {
    // No channels, or fewer than 8 bits, would make frameBytes 0 and the division below fail.
    if (!format.seen || format.channels == 0 || format.bitsPerSample < 8 || format.sampleRate == 0) {
      ThrowInvalidFileContents("No format chunk found.");
    }
    CheckSourceBits(format.bitsPerSample);
    const std::int64_t frameBytes = std::int64_t{format.channels} * (format.bitsPerSample / 8);
    const std::int64_t frames = dataSize / frameBytes;
    // Rounded down to whole frames: 10 bytes of 16-bit stereo give 2 frames and 8 bytes, and the
    // last 2 are left unread.
    const std::int64_t bytes = frames * frameBytes;
    // Checked before the buffer is allocated at the declared size.
    if (bytes > RemainingBytes(stream) || frames > YSampleBuffer::kMaxFrames) {
      ThrowInvalidFileContents("Could not load WAV samples.");
    }
    loaded.SetSampleRate(format.sampleRate);
    loaded.Allocate(format.channels, static_cast<std::int32_t>(frames));
    if (format.isFloat && format.bitsPerSample == 32 && format.channels == 1) {
      ReadFloatMono(loaded, stream, bytes);
    } else {
      ReadFrameBlocks(loaded, stream, format, bytes);
    }
  }
  buffer.TakeOver(loaded);
}

void ReadWaveChunks(YWaveChunks& chunks, YStream& stream) {
  chunks.chunks.clear();
  ReadWaveHeader(stream);
  std::int64_t dataPosition = -1;
  while (!stream.IsEnd()) {
    std::uint8_t head[8];
    if (!ReadWhole(stream, head, 4)) ThrowInvalidFileContents("No chunk identifier found.");
    const bool isData = HasTag(head, "data");
    // Taken after the identifier and before the length, so the final Seek leaves the stream at the
    // length field of the last data chunk seen.
    if (isData) dataPosition = stream.GetPosition();
    if (!ReadWhole(stream, head + 4, 4)) ThrowInvalidFileContents("No unknown chunk length found.");
    const std::int64_t declared = static_cast<std::int32_t>(LoadLittle32(head + 4));
    if (declared < 0) ThrowInvalidFileContents("The file format seems to be broken.");
    if (isData) {
      SkipForward(stream, declared);
      continue;
    }
    const std::int64_t size = PadToEven(declared);
    if (HasTag(head, "fmt ")) {
      SkipForward(stream, size);
      continue;
    }
    if (size > kMaxKeptChunk) break;
    YBuffer record;
    record.SetSize(8 + size);
    std::memcpy(record.GetData(), head, 8);
    const std::int64_t got = std::max<std::int64_t>(stream.Read(record.GetData() + 8, size), 0);
    // A chunk cut short keeps only what the file held.
    if (got < size) record.SetSize(8 + got);
    const std::uint8_t* content = record.GetData() + 8;
    if (HasTag(head, "smpl")) {
      std::memcpy(chunks.samplerHeader, content, static_cast<std::size_t>(std::min<std::int64_t>(got, 36)));
      chunks.hasSampler = true;
      // Offset 28 holds the number of loops. Just the first 24-byte loop is taken, from offset 36
      // on: 60 bytes read give all of it, 50 give 14 bytes, 36 or fewer none.
      if (LoadLittle32(chunks.samplerHeader + 28) != 0) {
        const std::int64_t loopBytes = std::clamp<std::int64_t>(got - 36, 0, 24);
        if (loopBytes > 0) std::memcpy(chunks.firstLoop, content + 36, static_cast<std::size_t>(loopBytes));
        chunks.hasLoop = true;
      }
    } else if (HasTag(head, "inst")) {
      std::memcpy(chunks.instrument, content, static_cast<std::size_t>(std::min<std::int64_t>(got, 7)));
      chunks.hasInstrument = true;
    }
    chunks.chunks.push_back(std::move(record));
  }
  if (dataPosition >= 0) stream.Seek(dataPosition, 0);
}
