#pragma once

class YSampleBuffer;
class YStream;

// Encodes every frame of every channel of buffer as one FLAC stream at the stream's position,
// through libFLAC (verify on, level 8, no metadata blocks): 16 bits when the buffer came from fewer
// than 24, else 24, at the rate rounded. Samples are clamped to −1 … 1 (NaN as 0) and scaled by
// 32765 or 8388605. On a stream that cannot seek back the stream information keeps what was
// written first. Raises "Error allocating FLAC encoder.", "Error initializing FLAC encoder.",
// "Error encoding FLAC stream." or "Error finishing FLAC stream.", the last three followed by
// libFLAC's text; after a failure the stream holds what was written before it.
void WriteFlacSamples(const YSampleBuffer& buffer, YStream& stream);
