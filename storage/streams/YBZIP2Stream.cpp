/*
 * Runs bzip2 in one direction at a time between the caller's memory and the substream. Open
 * creates the library state; its presence and the direction flag decide whether Write and Finish
 * or Read may be called. Compressed bytes pass through the fixed output or input buffer, while
 * Read decompresses straight into the caller's memory. A compression must go through Finish before
 * Close or another Open, but a decompression may be closed at any point.
 */
#include "storage/streams/YBZIP2Stream.h"

#include <bzlib.h>

#include <algorithm>

#include "foundation/system/YException.h"
#include "storage/streams/CompressedStreamErrors.h"

namespace {

// bzip2 counts in 32 bits; larger blocks go through in slices of this size.
constexpr std::int64_t kSlice = std::int64_t{1} << 30;

}  // namespace

struct YBZIP2Stream::LibraryState : bz_stream {};

YBZIP2Stream::YBZIP2Stream() = default;

YBZIP2Stream::~YBZIP2Stream() { EndLibraryState(); }

void YBZIP2Stream::EndLibraryState() {
  if (state == nullptr) return;
  if (compress) {
    BZ2_bzCompressEnd(state.get());
  } else {
    BZ2_bzDecompressEnd(state.get());
  }
  state.reset();
}

void YBZIP2Stream::Open(YStream* target, bool compressing, std::int32_t setting) {
  // Must come before BeginOpening, which overwrites the direction that EndLibraryState needs to
  // pick the matching library call.
  Close();
  BeginOpening(target, compressing);
  if (substream == nullptr) return;
  // Zeroed by the empty parentheses: null allocator hooks select the library's own, and avail_in 0
  // makes the first Read fetch input.
  auto fresh = std::make_unique<LibraryState>();
  // Integer division: 100 gives 99 / 10 = 9, 20 gives 1, and 10 gives 0, which the library refuses
  // when compressing.
  const std::int64_t blockSize = std::min<std::int64_t>((static_cast<std::int64_t>(setting) - 1) / 10, 9);
  const int result = compress ? BZ2_bzCompressInit(fresh.get(), static_cast<int>(blockSize), 0, 30)
                              : BZ2_bzDecompressInit(fresh.get(), 0, 0);
  if (result != BZ_OK) {
    substream = nullptr;
    ThrowCompressionInitError(compress);
  }
  state = std::move(fresh);
}

void YBZIP2Stream::Close() {
  if (substream == nullptr) return;
  if (compress && state != nullptr) {
    throw YException("BZIP2 stream has not been terminated.", kErrorStreamData);
  }
  EndLibraryState();
  substream = nullptr;
}

void YBZIP2Stream::WriteOutput() {
  const std::int64_t produced = kOutputSize - state->avail_out;
  if (produced > 0) substream->Write(output, produced);
}

void YBZIP2Stream::Write(const void* data, std::int64_t length) {
  if (state == nullptr || !compress) ThrowNotOpenForWriting();
  if (length < 0) ThrowNegativeWrite();
  auto* next = static_cast<const char*>(data);
  for (std::int64_t left = length; left > 0;) {
    const std::int64_t slice = std::min(left, kSlice);
    state->next_in = const_cast<char*>(next);
    state->avail_in = static_cast<unsigned>(slice);
    // The library gathers a whole block before it emits anything, so a pass may take input and
    // leave WriteOutput nothing to write.
    while (state->avail_in > 0) {
      state->next_out = reinterpret_cast<char*>(output);
      state->avail_out = kOutputSize;
      if (BZ2_bzCompress(state.get(), BZ_RUN) < 0) ThrowCompressionError(kErrorStreamData);
      WriteOutput();
    }
    next += slice;
    left -= slice;
  }
  total += length;
}

void YBZIP2Stream::Finish() {
  if (state == nullptr || !compress) ThrowNotOpenForWriting();
  state->next_in = nullptr;
  state->avail_in = 0;
  int result;
  // The last block can exceed one output buffer, so the call repeats with an emptied buffer until
  // the library reports the end of the stream.
  do {
    state->next_out = reinterpret_cast<char*>(output);
    state->avail_out = kOutputSize;
    result = BZ2_bzCompress(state.get(), BZ_FINISH);
    if (result < 0) ThrowCompressionError(kErrorGeneral);
    WriteOutput();
  } while (result != BZ_STREAM_END);
  EndLibraryState();
}

std::int64_t YBZIP2Stream::Read(void* buffer, std::int64_t length) {
  if (state == nullptr || compress) ThrowNotOpenForReading();
  if (length < 0) ThrowNegativeRead();
  if (length == 0 || atEnd) return 0;
  auto* next = static_cast<char*>(buffer);
  std::int64_t produced = 0;
  while (produced < length) {
    const std::int64_t room = std::min(length - produced, kSlice);
    state->next_out = next + produced;
    state->avail_out = static_cast<unsigned>(room);
    while (state->avail_out > 0) {
      if (state->avail_in == 0) {
        const std::int64_t got = substream->Read(input, kInputSize);
        // The end marker has not been seen yet, so a substream without more data means a truncated
        // stream.
        if (got <= 0) ThrowInvalidCompressedContent(kErrorGeneral);
        state->next_in = reinterpret_cast<char*>(input);
        state->avail_in = static_cast<unsigned>(got);
      }
      const int result = BZ2_bzDecompress(state.get());
      if (result == BZ_STREAM_END) {
        // The end can fall inside a slice, so only its filled part counts. Input is fetched by the
        // buffer, so the substream may already stand past the compressed data.
        produced += room - state->avail_out;
        atEnd = true;
        total += produced;
        return produced;
      }
      if (result < 0) ThrowInvalidCompressedContent(kErrorStreamData);
    }
    produced += room;
  }
  total += length;
  return length;
}
