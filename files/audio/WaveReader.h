#pragma once

class YSampleBuffer;
class YStream;
struct YWaveChunks;

// Reads a RIFF WAVE file from the stream's position: integer PCM, IEEE float and extensible
// formats. Content errors raise "Invalid file contents. ..." (code 0x100); the buffer changes only
// when the whole file was read. A file without sample data loads as an empty buffer.
void ReadWaveSamples(YSampleBuffer& buffer, YStream& stream);

// Reads the chunk list of the same file into chunks: every chunk but "fmt " and "data" up to
// 1 MiB is kept as read, and "smpl" and "inst" are decoded. A chunk above 1 MiB ends the scan.
// Raises on bad content; what was read before stays.
void ReadWaveChunks(YWaveChunks& chunks, YStream& stream);
