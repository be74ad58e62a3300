#include "storage/streams/YZLIBStream.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/memory/TransformBytes.h"
#include "foundation/system/YException.h"
#include "storage/streams/CompressedStreamErrors.h"

namespace {

// zlib counts in 32 bits; larger blocks go through in slices of this size.
constexpr std::int64_t kZLIBSlice = std::int64_t{1} << 30;

constexpr std::uint32_t kAdlerModulus = 65521;

// The Adler-32 check value (RFC 1950) continued over the bytes, as zlib's adler32 gives it, sixteen
// bytes a step: the byte sums of each block, their running total and the bytes weighted by their
// distance from the block's end. Reduced every 64 KiB, where no lane can overflow yet.
std::uint32_t ContinueAdler32(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t a = adler & 0xFFFFu;
  std::uint64_t b = adler >> 16;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i secondWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (count >= 16) {
    const std::size_t blocks = std::min<std::size_t>(count, std::size_t{1} << 16) / 16;
    __m128i sums = zero;      // 64-bit lanes: the bytes so far
    __m128i before = zero;    // 64-bit lanes: the sums before each block, added up
    __m128i weighted = zero;  // 32-bit lanes
    for (std::size_t k = 0; k < blocks; ++k) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      before = _mm_add_epi64(before, sums);
      sums = _mm_add_epi64(sums, _mm_sad_epu8(block, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(block, zero), firstWeights));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), secondWeights));
    }
    alignas(16) std::uint64_t sumLanes[2];
    alignas(16) std::uint64_t beforeLanes[2];
    alignas(16) std::uint32_t weightedLanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sumLanes), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(beforeLanes), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(weightedLanes), weighted);
    const std::uint64_t length = 16 * blocks;
    b += length * a + 16 * (beforeLanes[0] + beforeLanes[1]) + weightedLanes[0] + weightedLanes[1] +
         weightedLanes[2] + weightedLanes[3];
    a += sumLanes[0] + sumLanes[1];
    a %= kAdlerModulus;
    b %= kAdlerModulus;
    bytes += length;
    count -= length;
  }
#endif
  while (count > 0) {
    // At most 5552 bytes before the sums reach 2^32 (zlib's NMAX); far more in 64 bits.
    const std::size_t slice = std::min<std::size_t>(count, std::size_t{1} << 16);
    for (std::size_t i = 0; i < slice; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kAdlerModulus;
    b %= kAdlerModulus;
    bytes += slice;
    count -= slice;
  }
  return static_cast<std::uint32_t>(b << 16 | a);
}

// The two header bytes zlib's deflate writes for a 32 KiB window, no dictionary and the default
// strategy: the level's class in the flags, and the check that makes both a multiple of 31.
void PutZLIBHeader(std::uint8_t* header, int level) {
  const unsigned levelFlags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned bits = (Z_DEFLATED + ((15 - 8) << 4)) << 8 | levelFlags << 6;
  bits += 31 - bits % 31;
  header[0] = static_cast<std::uint8_t>(bits >> 8);
  header[1] = static_cast<std::uint8_t>(bits);
}

// A deflate state per level, kept from the last compression at that level for the next: a host
// saves its state often, and a fresh state is four heap blocks of 64 KiB that a save then meets
// cold (some 4 % of a save). A kept state is reset, never switched to another level: what a
// switch writes first differs between zlib versions. Every compression here is raw deflate with a
// 32 KiB window and memory level 8.
constinit std::atomic<z_stream_s*> spareDeflates[10] = {};

void EndDeflate(z_stream_s* stream) {
  if (stream == nullptr) return;
  deflateEnd(stream);
  delete stream;
}

// They go with the library: a host may load and unload it many times in one process.
struct SpareDeflatesAtUnload {
  ~SpareDeflatesAtUnload() {
    for (std::atomic<z_stream_s*>& spare : spareDeflates) EndDeflate(spare.exchange(nullptr, std::memory_order_acq_rel));
  }
};
SpareDeflatesAtUnload spareDeflatesAtUnload;

// The state kept for the level, reset, or a fresh one; null when zlib cannot make one.
std::unique_ptr<z_stream_s> StartDeflate(int level) {
  std::unique_ptr<z_stream_s> kept(spareDeflates[level].exchange(nullptr, std::memory_order_acquire));
  if (kept != nullptr && deflateReset(kept.get()) == Z_OK) return kept;
  EndDeflate(kept.release());
  auto fresh = std::make_unique<z_stream_s>();
  if (deflateInit2(fresh.get(), level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
  return fresh;
}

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
    // Kept for the next compression at its level, unless one is kept already.
    EndDeflate(spareDeflates[deflateLevel].exchange(state.release(), std::memory_order_acq_rel));
    return;
  }
  inflateEnd(state.get());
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
  // Compressions take the raw form: the header and the check value are written here.
  std::unique_ptr<z_stream_s> fresh = compress ? StartDeflate(LevelOf(setting)) : std::make_unique<z_stream_s>();
  if (fresh == nullptr || (!compress && inflateInit2(fresh.get(), windowBits) != Z_OK)) {
    substream = nullptr;
    ThrowCompressionInitError(compress);
  }
  state = std::move(fresh);
  if (compress) {
    deflateLevel = static_cast<std::uint8_t>(LevelOf(setting));
    PutZLIBHeader(header, LevelOf(setting));
    headerLeft = sizeof header;
    checkValue = 1;
  }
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

void YZLIBStream::StartOutput() {
  std::copy(header + sizeof header - headerLeft, header + sizeof header, output);
  state->next_out = output + headerLeft;
  state->avail_out = static_cast<uInt>(kBufferSize - headerLeft);
  headerLeft = 0;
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
    checkValue = ContinueAdler32(checkValue, next, static_cast<std::size_t>(slice));
    // Without flushing, deflate takes all the input as long as it has room for output.
    do {
      StartOutput();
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
  // The check value ends the zlib format, most significant byte first.
  std::uint8_t trailer[4] = {static_cast<std::uint8_t>(checkValue >> 24), static_cast<std::uint8_t>(checkValue >> 16),
                             static_cast<std::uint8_t>(checkValue >> 8), static_cast<std::uint8_t>(checkValue)};
  Transform(trailer, sizeof trailer);
  substream->Write(trailer, sizeof trailer);
  EndLibraryState();
}

void YZLIBStream::FullFlush() { Flush(Z_FULL_FLUSH); }

void YZLIBStream::Flush(int mode) {
  if (state == nullptr || !compress) ThrowNotOpenForWriting();
  state->next_in = nullptr;
  state->avail_in = 0;
  int result;
  do {
    StartOutput();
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
