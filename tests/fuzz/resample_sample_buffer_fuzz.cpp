// The windowed-sinc resampler over any lengths and sample values: the result has the asked
// length, and samples within −1 … 1 stay finite and within the kernel's gain.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/samples/ResampleSampleBuffer.h"
#include "dsp/samples/YSampleBuffer.h"
#include "foundation/system/YException.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // Lengths up to a few blocks, so that block edges and the history are crossed.
  const std::int32_t length = (data[0] | data[1] << 8) % 5000;
  const std::int32_t newLength = static_cast<std::int16_t>(data[2] | data[3] << 8) % 9000;
  const std::int32_t channels = 1 + data[4] % 2;
  data += 5;
  size -= 5;
  YSampleBuffer buffer;
  buffer.Allocate(channels, length);
  bool bounded = true;
  for (std::int32_t c = 0; c < channels; ++c) {
    float* x = buffer.GetChannel(c);
    for (std::int32_t i = 0; i < length; ++i) {
      float v = 0.0f;
      const std::size_t at = (static_cast<std::size_t>(c) * length + i) * 4;
      if (at + 4 <= size) std::memcpy(&v, data + at, 4);
      bounded = bounded && std::fabs(v) <= 1.0f;
      x[i] = v;
    }
  }
  try {
    ResampleSampleBuffer(buffer, newLength);
  } catch (const YException&) {
    FuzzCheck(newLength < 0);
    FuzzCheck(buffer.GetLength() == length);
    return 0;
  }
  FuzzCheck(newLength >= 0);
  FuzzCheck(buffer.GetLength() == newLength);
  FuzzCheck(buffer.GetChannelCount() == channels);
  if (!bounded || newLength == length) return 0;
  for (std::int32_t c = 0; c < channels; ++c) {
    for (std::int32_t k = 0; k < newLength; ++k) FuzzCheck(std::fabs(buffer.GetChannel(c)[k]) < 3.0f);
  }
  return 0;
}
