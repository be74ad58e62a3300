// Trees saved to and loaded from files.
#include "foundation/streams/YMemoryStream.h"
#include "storage/files/YFileStream.h"
#include "storage/files/YReplacingFile.h"
#include "storage/tree/YXMLItem.h"

void YXMLItem::SaveToFile(const YString& path, bool compress) const {
  YMemoryStream bytes;
  SaveToStream(bytes, compress);
  ReplaceFileContents(path, bytes.GetData(), bytes.GetSize());
}

void YXMLItem::LoadFromFile(const YString& path) {
  // A file that cannot be opened raises here, before LoadFromStream clears anything, so the item
  // keeps its contents; data in no known form loses them.
  YFileStream file(path, YFileStream::kRead);
  LoadFromStream(file);
}
