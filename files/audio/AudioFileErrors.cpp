/*
 * Gives the audio readers their common content exception and small helpers over a stream's read,
 * seek and size calls.
 */
#include "files/audio/AudioFileErrors.h"

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"

void ThrowInvalidFileContents(const char* text) {
  YString message("Invalid file contents. ");
  message.Append(YString::Literal(text));
  throw YException(message, kErrorStreamData);
}

bool ReadWhole(YStream& stream, void* buffer, std::int64_t length) {
  return stream.Read(buffer, length) == length;
}

void SkipForward(YStream& stream, std::int64_t count) {
  if (count > 0) stream.Seek(count, 1);
}

std::int64_t RemainingBytes(YStream& stream) {
  // A position past the end counts as nothing left, not as a negative length.
  const std::int64_t remaining = stream.GetSize() - stream.GetPosition();
  return remaining > 0 ? remaining : 0;
}
