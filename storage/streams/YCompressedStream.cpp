#include "storage/streams/YCompressedStream.h"

#include "storage/streams/CompressedStreamErrors.h"

// Flushes the substream only; data the compressor still holds stays there.
void YCompressedStream::Flush() {
  if (substream == nullptr) ThrowNotOpenForWriting();
  substream->Flush();
}
