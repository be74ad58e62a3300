#pragma once

#include <cstdint>

// The guards between the host's buffers and the processing road.

// The largest magnitude that reaches the host; an input buffer whose first sample exceeds it is
// taken for garbage.
inline constexpr float kHostSampleLimit = 100000.0f;

// In place: NaN becomes 0, everything else is clamped to ±kHostSampleLimit (infinities too).
void BoundForHost(float* samples, std::int32_t count);
// Whether some sample is a NaN or an infinity.
bool HasNonFiniteSample(const float* samples, std::int32_t count);
// destination = source with every NaN and infinity replaced by 0.
void CopyFiniteSamples(const float* source, float* destination, std::int32_t count);
