#include "storage/resources/YLargeResourceEntryStream.h"

#include "storage/resources/YLargeResourceLibrary.h"

YLargeResourceEntryStream::~YLargeResourceEntryStream() { Detach(); }

void YLargeResourceEntryStream::Detach() {
  // Both layers only ever decompress, so closing them cannot raise.
  zlib.Close();
  bzip2.Close();
  window.FreeBuffer();
  limit.Init(nullptr, 0);
}

void YLargeResourceEntryStream::Attach(const std::uint8_t* view, std::int64_t viewSize, YStream* librarySource,
                                       std::int64_t start, std::int64_t size, Packing packing, bool transform) {
  Detach();
  source = librarySource;
  entryStart = start;
  entrySize = size;
  YStream* reading = source;
  if (view != nullptr) {
    window.Attach(view + start, viewSize - start);
    reading = &window;
  } else {
    source->Seek(start, 0);
  }
  switch (packing) {
    case Packing::kBZIP2:
      bzip2.Open(reading, false, 100);
      reading = &bzip2;
      break;
    case Packing::kZLIB:
      zlib.Open(reading, false, 100);
      zlib.SetTransformEnabled(transform);
      reading = &zlib;
      break;
    case Packing::kRaw:
      break;
  }
  limit.Init(reading, size);
}

std::int64_t YLargeResourceEntryStream::Read(void* buffer, std::int64_t length) {
  const std::int64_t got = limit.Read(buffer, length);
  if (got == 0 && length > 0 && !limit.IsEnd()) ThrowResourceLibraryCorrupt();
  return got;
}
