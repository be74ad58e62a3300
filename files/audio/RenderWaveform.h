#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"

class YBitmap;
class YSampleBuffer;

// Draws frames firstFrame … lastFrame (clamped to the buffer) of every channel of buffer into the
// bitmap: a minimum-maximum band per time pixel when the range spans at least as many frames as
// the time axis has pixels, an anti-aliased polyline below that, one straight line for a single
// frame. Horizontal: time left to right, valueHigh at the top row and valueLow at the bottom;
// vertical: time upwards from the bottom row, valueHigh at the left. Even channels take evenColour,
// odd ones oddColour (0xAARRGGBB). scale: 0 linear, 1 |v|, 2 v², 3 an 80 dB and 4 a 120 dB
// logarithmic scale; other values act as 0. An empty bitmap raises "Bitmap is not initialized.";
// an empty buffer or value range draws nothing. Runs on the caller's thread, touches no window.
void RenderWaveform(const YSampleBuffer& buffer, YBitmap& bitmap, bool vertical, std::int32_t firstFrame,
                    std::int32_t lastFrame, double valueLow, double valueHigh, std::uint32_t evenColour,
                    std::uint32_t oddColour, std::int32_t scale);

// The waveform's anti-aliased line inside the bitmap's clip rectangle: two pixels per step of the
// major axis share the coverage, and each pixel's alpha is raised to the coverage's share of
// alphaFloor; the end point is drawn at full coverage.
void DrawWaveformLine(YBitmap& bitmap, YPoint from, YPoint to, std::uint32_t colour, std::uint8_t alphaFloor);

// A colour (r, g, b) at weight a (0 … 255) over a pixel: written as it is, with alpha a, over a
// transparent pixel; otherwise each colour moves towards the average of both by a / 256 (all the
// way at 255) and the pixel's alpha stays.
void BlendWaveformPixel(std::uint32_t& pixel, std::uint32_t colour, std::int32_t a);
