#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YSampleBuffer;

// Fills buffer from the audio file at path, choosing the reader by the extension (case and
// accents folded): wav, aif*, yaf, flac, mp3. Any other extension tries WAV, AIFF, YAF and FLAC in
// turn, then MP3 for mpg and mpeg, else raises "Unknown audio format {0}." with the path; a file
// found that way without frames raises "Empty audio file.". The readers' own errors pass on.
void LoadAudioFile(YSampleBuffer& buffer, const YString& path);

// Each opens the file read-only, runs one reader over it and closes it again.
// The WAV load also keeps the file's other chunks in the buffer, as far as they can be read.
void LoadWaveFile(YSampleBuffer& buffer, const YString& path);
void LoadAiffFile(YSampleBuffer& buffer, const YString& path);
void LoadYafFile(YSampleBuffer& buffer, const YString& path);
void LoadFlacFile(YSampleBuffer& buffer, const YString& path, std::int32_t maxFrames);
void LoadMp3File(YSampleBuffer& buffer, const YString& path);
