#include "storage/resources/YResourceFileOpener.h"

#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The item's path below the base path, joined by one "/"; an empty base path leaves it as it is.
YString JoinPath(const YString& basePath, const YString& path) {
  if (basePath.IsEmpty()) return path;
  YString joined = basePath;
  const char16_t last = basePath[basePath.GetLength() - 1];
  const bool separated = last == u'/' || last == u'\\' || (!path.IsEmpty() && (path[0] == u'/' || path[0] == u'\\'));
  if (!separated) joined.Append(u'/');
  joined.Append(path);
  return joined;
}

}  // namespace

std::unique_ptr<YStream> YResourceFileOpener::OpenSource(const YString& basePath, YXMLItem& item) {
  if (item.GetParent() == nullptr || item.GetName().CompareNoCase("file") != 0) return nullptr;
  const YString path = item.HasAttribute("srcpath") ? item.GetAttribute().AsString()
                                                     : item.GetRequiredAttribute("path").AsString();
  return std::make_unique<YFileStream>(JoinPath(basePath, path), YFileStream::kRead);
}
