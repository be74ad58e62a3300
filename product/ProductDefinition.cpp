/*
 * Parses the embedded definition bytes into a tree by way of a memory stream.
 */
#include "product/ProductDefinition.h"

#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"

void LoadProductDefinition(YXMLItem& root) {
  YMemoryStream stream;
  stream.Attach(kProductDefinition, static_cast<std::int64_t>(kProductDefinitionSize));
  root.LoadFromStream(stream);
}
