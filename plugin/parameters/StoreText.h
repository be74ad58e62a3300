#pragma once

#include "foundation/text/YAttributeKey.h"
#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// A text attribute: saving writes it (YVariant kind 6) when write is set; loading gives the
// attribute's text, or absent when there is none. True when the attribute was written or found.
bool StoreText(const YStoreContext& context, YAttributeKey key, YString& text, bool write, const YString& absent);
bool StoreText(const YStoreContext& context, YAttributeKey key, YTinyString& text, bool write, const YString& absent);
