#include "product/FactoryState.h"

#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"

void LoadFactoryState(YXMLItem& root) {
  YMemoryStream stream;
  stream.Attach(kFactoryState, static_cast<std::int64_t>(kFactoryStateSize));
  // The bytes are fixed, but a build that embedded something else must not load half a tree.
  root.LoadFromStreamChecked(stream);
}
