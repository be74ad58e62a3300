#pragma once

class YSampleBuffer;
class YStream;

// Decodes a whole MPEG audio stream (its first 1 GiB) through libmad; damaged frames are skipped.
// The buffer gets the most channels any frame had (a mono frame of a stereo stream fills both)
// and the first frame's rate. A stream without a decodable frame gives an empty buffer. No error
// text of its own; the buffer changes only when the decode ran through.
void ReadMp3Samples(YSampleBuffer& buffer, YStream& stream);
