#pragma once

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YXMLItem;

// The child a two-way store works on: saving gets or adds it under the context's item; loading
// finds it or, when the tree has none, reads absent (an empty item), so that loading never
// changes the tree.
YXMLItem& StoredSubItem(const YStoreContext& context, const YString& name, YXMLItem& absent);
// Saving: removes child from the context's item again when it has neither attributes nor
// children.
void RemoveEmptySubItem(const YStoreContext& context, YXMLItem& child);
