/*
 * Saves a spectrum's floats as a fixed block of bytes, or loads such a value back. A value of
 * exactly the stored size is read straight into the spectrum; a different length goes through a
 * temporary array and is resampled, and one below four bytes changes nothing.
 */
#include "analyzer/spectrum/StoreComparisonSpectrum.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "dsp/primitives/AlignedFloats.h"
#include "dsp/primitives/ResampleArrayLinear.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kStoredBytes = kDisplaySpectrumPoints * 4;

// Reads n little-endian floats; a value that is not finite becomes 0.
void ReadFloats(YMemoryStream& stream, float* values, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint8_t bytes[4];
    if (stream.Read(bytes, 4) < 4) ThrowReadError();
    // Assembled by shifts, so the result does not depend on the machine's byte order: 00 00 80 3F
    // gives 0x3F800000, which is 1.0.
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    const float value = std::bit_cast<float>(bits);
    values[i] = std::isfinite(value) ? value : 0.0f;
  }
}

}  // namespace

void StoreComparisonSpectrum(float* spectrum, YStoreContext& context) {
  if (context.IsSaving()) {
    std::uint8_t bytes[kStoredBytes];
    for (std::int32_t i = 0; i < kDisplaySpectrumPoints; ++i) {
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(spectrum[i]);
      for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    context.item->SetValueBuffer(bytes, kStoredBytes, false);
    return;
  }
  YMemoryStream stream;
  context.item->WriteValueToStream(stream, true);
  const std::int64_t size = stream.GetSize();
  if (size == kStoredBytes) {
    ReadFloats(stream, spectrum, kDisplaySpectrumPoints);
  } else if (size > 3) {
    // Bytes after the last whole float are ignored: 10 bytes give two floats.
    const std::int32_t n = static_cast<std::int32_t>(size / 4);
    AlignedFloats values;
    values.SetLength(n);
    ReadFloats(stream, values.GetData(), n);
    ResampleSpectrumTo1024(values.GetData(), n, spectrum);
  }
}

void ResampleSpectrumTo1024(float* source, std::int32_t n, float* target) {
  if (n <= 0) return;
  if (source == target) {
    ResampleArrayLinear(target, n, kDisplaySpectrumPoints);
  } else if (n >= kDisplaySpectrumPoints) {
    // The target need hold only 1024 values, so a longer source shrinks in its own storage first
    // and loses its old contents; a shorter one is copied and stretched in target, which leaves
    // source as it was.
    ResampleArrayLinear(source, n, kDisplaySpectrumPoints);
    std::memcpy(target, source, sizeof(float) * kDisplaySpectrumPoints);
  } else {
    std::memcpy(target, source, sizeof(float) * static_cast<std::size_t>(n));
    ResampleArrayLinear(target, n, kDisplaySpectrumPoints);
  }
}
