/*
 * Forwards to the link here, so the header can do with a forward declaration.
 */
#include "modulation/parameters/StoreLinkTransformation.h"

#include "plugin/links/YParameterLink.h"

void StoreLinkTransformation(YParameterLink& link, const YStoreContext& context) {
  link.StoreTransformation(context);
}
