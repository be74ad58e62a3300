#include "storage/resources/ResourcePathItems.h"

#include "foundation/text/YStringList.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

void AddPathItem(const YString& path, YXMLItem& parent) {
  YXMLItem* item = parent.AddSubItem(IsDirectory(path) ? YString::Literal("dir") : YString::Literal("file"));
  item->SetAttributeString("path", path);
}

void AddPathItems(const YStringList& paths, YXMLItem& parent) {
  for (std::int32_t i = 0; i < paths.GetCount(); ++i) AddPathItem(paths[i], parent);
}
