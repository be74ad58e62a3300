#pragma once

#include <cstdint>

class YSampleBuffer;

// The windowed-sinc interpolation kernel: 2464 entries, entry n at n / 128 samples, cut off at
// 0.8314723729548406 of the Nyquist frequency, under a Kaiser window that falls to nothing at
// 2463 / 128 samples. Computed once, shared.
constexpr std::int32_t kResamplingKernelSize = 2464;
const double* GetResamplingKernel();

// Replaces every channel of buffer by the same signal read at newLength frames, with the kernel
// over 18 samples each side (outside the source the signal is 0). The rate, channel count and bits
// stay; the chunks record is dropped. The same length changes nothing; 0 gives empty channels; a
// negative length raises "Index out of range.". Nobody may read the buffer meanwhile.
void ResampleSampleBuffer(YSampleBuffer& buffer, std::int32_t newLength);
