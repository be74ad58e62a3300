#include "storage/resources/YResourceFileOpener.h"

#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "storage/tree/YXMLItem.h"

std::unique_ptr<YStream> YResourceFileOpener::OpenSource(const YString& basePath, YXMLItem& item) {
  if (item.GetParent() == nullptr || item.GetName().CompareNoCase("file") != 0) return nullptr;
  const YString path = item.HasAttribute("srcpath") ? item.GetAttribute().AsString()
                                                     : item.GetRequiredAttribute("path").AsString();
  // The tree may come from a library somebody else wrote: below a folder, a name must stay inside it.
  if (!basePath.IsEmpty() && !IsSafeRelativePath(path)) ThrowResourceLibraryCorrupt();
  return std::make_unique<YFileStream>(YFile::CombinePath(basePath, path), YFileStream::kRead);
}
