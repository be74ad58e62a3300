/*
 * Raises the failures of the compressing code as YException. None of these functions returns, so
 * callers use them as guards with no return after them. Two take their code from the caller,
 * because one message serves several causes.
 */
#include "storage/streams/CompressedStreamErrors.h"

#include "foundation/system/YException.h"

void ThrowCompressionInitError(bool compress) {
  throw YException(YString::Literal(compress ? "Could not initialize deflating." : "Could not initialize inflating."),
                   kErrorCannotOpen);
}

void ThrowInvalidCompressedContent(std::int32_t code) {
  throw YException("Source compressed stream has invalid content.", code);
}

void ThrowCompressionError(std::int32_t code) { throw YException("Data could not be compressed.", code); }

void ThrowNotOpenForWriting() {
  throw YException("The compressed stream is not open for writing.", kErrorNotInitialized);
}

void ThrowNotOpenForReading() {
  throw YException("The compressed stream is not open for reading.", kErrorNotInitialized);
}
