/*
 * Keeps the process-wide codec as an atomic pointer, with the neutral object answering while it is
 * null.
 */
#include "modulation/generator/YCustomSampleCodec.h"

#include <atomic>

#include "foundation/system/YException.h"

namespace {

YCustomSampleCodec neutral;
std::atomic<YCustomSampleCodec*> installed{nullptr};

}  // namespace

void YCustomSampleCodec::Decode(YStream&, std::int32_t, YSampleBuffer&) {
  throw YException(YString::Literal("Could not load FLAC file."));
}

void YCustomSampleCodec::Encode(const float*, std::int32_t, YStream&) {
  throw YException(YString::Literal("Error allocating FLAC encoder."));
}

YCustomSampleCodec& GetCustomSampleCodec() {
  // Pairs with the exchange below: whoever sees a new pointer also sees the codec's finished
  // construction.
  YCustomSampleCodec* codec = installed.load(std::memory_order_acquire);
  return codec != nullptr ? *codec : neutral;
}

// The replaced codec is returned, not deleted.
YCustomSampleCodec* SetCustomSampleCodec(YCustomSampleCodec* codec) {
  return installed.exchange(codec, std::memory_order_acq_rel);
}
