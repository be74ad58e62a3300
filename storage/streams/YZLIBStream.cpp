#include "storage/streams/YZLIBStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "foundation/memory/TransformBytes.h"
#include "foundation/system/YException.h"
#include "storage/streams/CompressedStreamErrors.h"

namespace {

// zlib counts in 32 bits; larger blocks go through in slices of this size.
constexpr std::int64_t kZLIBSlice = std::int64_t{1} << 30;

}  // namespace

bool YZLIBStream::CanStartStream(const std::uint8_t* bytes, std::int64_t size) {
  if (size < 2) return false;
  const unsigned method = bytes[0] & 0x0Fu;
  const unsigned window = bytes[0] >> 4;
  const bool presetDictionary = (bytes[1] & 0x20u) != 0;
  return (bytes[0] * 256u + bytes[1]) % 31u == 0 && method == Z_DEFLATED && window <= 7 && !presetDictionary;
}

YZLIBStream::YZLIBStream() : transformState(kTransformInitialState) {}

YZLIBStream::~YZLIBStream() { EndLibraryState(); }

void YZLIBStream::EndLibraryState() {
  if (state == nullptr) return;
  if (compress) {
    deflateEnd(state.get());
  } else {
    inflateEnd(state.get());
  }
  state.reset();
}

void YZLIBStream::Open(YStream* target, bool compressing, std::int32_t setting) {
  OpenWithWindow(target, compressing, setting, 15);
}

void YZLIBStream::OpenAtRestartPoint(YStream* target) { OpenWithWindow(target, false, 0, -15); }

void YZLIBStream::OpenWithWindow(YStream* target, bool compressing, std::int32_t setting, int windowBits) {
  Close();
  BeginOpening(target, compressing);
  transformState = kTransformInitialState;
  if (substream == nullptr) return;
  auto fresh = std::make_unique<z_stream_s>();
  const int result = compress ? deflateInit2(fresh.get(), LevelOf(setting), Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY)
                              : inflateInit2(fresh.get(), windowBits);
  if (result != Z_OK) {
    substream = nullptr;
    ThrowCompressionInitError(compress);
  }
  state = std::move(fresh);
}

void YZLIBStream::SkipCheckValue() {
  if (state != nullptr && !compress) inflateValidate(state.get(), 0);
}

void YZLIBStream::Close() {
  if (substream == nullptr) return;
  if (compress && state != nullptr) {
    throw YException("ZLIB stream has not been terminated.", kErrorStreamData);
  }
  EndLibraryState();
  substream = nullptr;
}

void YZLIBStream::Transform(std::uint8_t* bytes, std::int64_t count) {
  if (transformEnabled) TransformBytes(bytes, static_cast<std::int32_t>(count), &transformState);
}

void YZLIBStream::WriteOutput() {
  const std::int64_t produced = kBufferSize - state->avail_out;
  if (produced <= 0) return;
  Transform(output, produced);
  substream->Write(output, produced);
}

void YZLIBStream::Write(const void* data, std::int64_t length) {
  if (state == nullptr || !compress) ThrowNotOpenForWriting();
  if (length < 0) ThrowNegativeWrite();
  auto* next = static_cast<const std::uint8_t*>(data);
  for (std::int64_t left = length; left > 0;) {
    const std::int64_t slice = std::min(left, kZLIBSlice);
    state->next_in = const_cast<Bytef*>(next);
    state->avail_in = static_cast<uInt>(slice);
    // Without flushing, deflate takes all the input as long as it has room for output.
    do {
      state->next_out = output;
      state->avail_out = kBufferSize;
      if (deflate(state.get(), Z_NO_FLUSH) == Z_STREAM_ERROR) ThrowCompressionError(kErrorStreamData);
      WriteOutput();
    } while (state->avail_out == 0);
    next += slice;
    left -= slice;
  }
  total += length;
}

void YZLIBStream::Finish() {
  Flush(Z_FINISH);
  EndLibraryState();
}

void YZLIBStream::FullFlush() { Flush(Z_FULL_FLUSH); }

void YZLIBStream::Flush(int mode) {
  if (state == nullptr || !compress) ThrowNotOpenForWriting();
  state->next_in = nullptr;
  state->avail_in = 0;
  int result;
  do {
    state->next_out = output;
    state->avail_out = kBufferSize;
    result = deflate(state.get(), mode);
    if (result == Z_STREAM_ERROR) ThrowCompressionError(kErrorStreamData);
    WriteOutput();
  } while (state->avail_out == 0 && result != Z_STREAM_END);
}

std::int64_t YZLIBStream::Read(void* buffer, std::int64_t length) {
  if (state == nullptr || compress) ThrowNotOpenForReading();
  if (length < 0) ThrowNegativeRead();
  if (length == 0 || atEnd) return 0;
  auto* next = static_cast<std::uint8_t*>(buffer);
  std::int64_t produced = 0;
  while (produced < length) {
    const std::int64_t room = std::min(length - produced, kZLIBSlice);
    state->next_out = next + produced;
    state->avail_out = static_cast<uInt>(room);
    for (;;) {
      if (state->avail_in == 0) {
        const std::int64_t got = substream->Read(input, kBufferSize);
        if (got <= 0) ThrowInvalidCompressedContent(kErrorGeneral);
        Transform(input, got);
        state->next_in = input;
        state->avail_in = static_cast<uInt>(got);
      }
      const int result = inflate(state.get(), Z_SYNC_FLUSH);
      if (result == Z_STREAM_END) {
        produced += room - state->avail_out;
        atEnd = true;
        total += produced;
        return produced;
      }
      if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
        ThrowInvalidCompressedContent(kErrorStreamData);
      }
      if (state->avail_out == 0) break;
    }
    produced += room;
  }
  total += length;
  return length;
}
