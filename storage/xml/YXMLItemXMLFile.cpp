/*
 * The XML text is completed in memory before the file at path is replaced with it.
 */
#include "foundation/streams/YMemoryStream.h"
#include "storage/files/YReplacingFile.h"
#include "storage/tree/YXMLItem.h"

void YXMLItem::SaveXMLFile(const YString& path, bool compress) const {
  YMemoryStream text;
  WriteXML(text, compress, false);
  ReplaceFileContents(path, text.GetData(), text.GetSize());
}
