#pragma once

class YSampleBuffer;
class YStream;

// Reads a YAF file: the 60-byte header ("YAF1", rate, channels, frames, scale) and the samples
// as 32-bit integers, channel after channel, each standing for s x scale / 2147483647. Errors
// "Invalid file contents. ..." (code 0x100); the buffer changes only when the whole file was read.
void ReadYafSamples(YSampleBuffer& buffer, YStream& stream);
