/*
 * Opens an audio file and passes it to the reader its extension names, or tries the readers in
 * turn when the extension is not a known one. Each load function opens its own stream, so an
 * attempt starts at the beginning of the file whatever an earlier one consumed. Failure is
 * signalled by YException, which ends a load by extension but merely moves the trial loop on to
 * its next step.
 */
#include "files/audio/LoadAudioFile.h"

#include <memory>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AiffReader.h"
#include "files/audio/FlacReader.h"
#include "files/audio/Mp3Reader.h"
#include "files/audio/WaveReader.h"
#include "files/audio/YafReader.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

constexpr std::int32_t kNoFrameLimit = 2147483647;

// The stream is a local, so it is destroyed whether the reader returns or raises.
template <typename Reader>
void ReadFile(YSampleBuffer& buffer, const YString& path, Reader reader) {
  YFileStream stream(path, YFileStream::kRead);
  reader(buffer, stream);
}

bool IsExtension(const YString& extension, const char* name) {
  return extension.CompareNoCase(YString::Literal(name)) == 0;
}

// Every step but the last runs only when the one before raised; a step's text is dropped.
void LoadByTrying(YSampleBuffer& buffer, const YString& path, const YString& extension) {
  using Step = void (*)(YSampleBuffer&, const YString&);
  // The lambda captures nothing, so it converts to the plain function pointer and supplies the
  // third argument LoadFlacFile needs.
  static constexpr Step kSteps[] = {
      LoadWaveFile,
      LoadAiffFile,
      LoadYafFile,
      [](YSampleBuffer& target, const YString& name) { LoadFlacFile(target, name, kNoFrameLimit); },
  };
  // Loaded aside, so an empty find leaves the buffer as it was.
  YSampleBuffer loaded;
  bool found = false;
  for (const Step step : kSteps) {
    try {
      step(loaded, path);
      found = true;
      break;
    } catch (const YException&) {
    }
  }
  // MP3 stays out of the loop because its reader answers undecodable data with an empty buffer
  // instead of raising, which would count as found. It therefore runs for these two extensions
  // alone.
  if (!found) {
    if (!IsExtension(extension, "mpg") && !IsExtension(extension, "mpeg")) {
      throw YException(YFormatter("Unknown audio format {0}.").ArgString(path));
    }
    LoadMp3File(loaded, path);
  }
  // Catches that empty MP3 result too. Loads chosen by extension do not pass this check.
  if (loaded.GetLength() == 0) throw YException(YString("Empty audio file."));
  buffer.TakeOver(loaded);
}

}  // namespace

void LoadWaveFile(YSampleBuffer& buffer, const YString& path) {
  YFileStream stream(path, YFileStream::kRead);
  ReadWaveSamples(buffer, stream);
  Guarded("Load custom chunks", [&] {
    // Reading the samples has moved the stream, and the chunk pass needs the file from its start.
    // The chunks object is attached before it is filled, so chunks read before a failure stay in
    // the buffer.
    stream.Seek(0, 0);
    buffer.SetChunks(std::make_unique<YWaveChunks>());
    ReadWaveChunks(*buffer.GetChunks(), stream);
  });
}

void LoadAiffFile(YSampleBuffer& buffer, const YString& path) { ReadFile(buffer, path, ReadAiffSamples); }

void LoadYafFile(YSampleBuffer& buffer, const YString& path) { ReadFile(buffer, path, ReadYafSamples); }

void LoadFlacFile(YSampleBuffer& buffer, const YString& path, std::int32_t maxFrames) {
  ReadFile(buffer, path, [maxFrames](YSampleBuffer& target, YStream& stream) {
    ReadFlacSamples(target, stream, maxFrames);
  });
}

void LoadMp3File(YSampleBuffer& buffer, const YString& path) { ReadFile(buffer, path, ReadMp3Samples); }

void LoadAudioFile(YSampleBuffer& buffer, const YString& path) {
  const YString extension = YFile::GetExtension(path);
  if (IsExtension(extension, "wav")) {
    LoadWaveFile(buffer, path);
  } else if (extension.GetLength() >= 3 && extension.CompareNoCaseAt(0, YString("aif"), 0, 3) == 0) {
    // The prefix test takes aif, aiff and aifc alike; the length test before it turns away shorter
    // extensions.
    LoadAiffFile(buffer, path);
  } else if (IsExtension(extension, "yaf")) {
    LoadYafFile(buffer, path);
  } else if (IsExtension(extension, "flac")) {
    LoadFlacFile(buffer, path, kNoFrameLimit);
  } else if (IsExtension(extension, "mp3")) {
    LoadMp3File(buffer, path);
  } else {
    LoadByTrying(buffer, path, extension);
  }
}
