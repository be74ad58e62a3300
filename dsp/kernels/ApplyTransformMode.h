#pragma once

// The number of waveform transformation modes: 0, the plain waveform, to 29.
inline constexpr int TransformModeCount = 30;

// Writes count samples of the wave table that holder points to (8192 entries and their guards)
// at the given phases under transformation mode 0 to 29, through the mode's kernel: mode 0 reads
// the table (cubic or linear), mode m from 1 on runs slot m + 4 with the parameter of sample i at
// parameters[i >> shift]. Any other mode, and a count of 0 or less, writes nothing.
void ApplyTransformMode(const float* const* holder, int mode, float* output, const float* phases,
                        const float* parameters, int shift, int count, bool cubic);
