#pragma once

class YSampleBuffer;
class YStream;

// Reads an AIFF or AIFF-C file: big-endian integers (plain, "NONE", "twos"), little-endian
// integers ("sowt") and big-endian floats ("fl32", "fl64"). Errors: "Invalid file contents. The
// stream is not an AIFF standard file." for the form and chunk layout, "... Could not load AIFF
// samples." for the sound data (code 0x100), the stream's read error for a cut header. The buffer
// changes only when the whole file was read.
void ReadAiffSamples(YSampleBuffer& buffer, YStream& stream);

// The IEEE 754 extended-precision value of 10 big-endian bytes (the AIFF sample rate).
double DecodeExtendedFloat(const unsigned char* bytes);
