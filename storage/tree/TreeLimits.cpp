/*
 * Throws the errors for the two tree limits; their texts repeat the limits' numbers, so both must
 * change together.
 */
#include "storage/tree/TreeLimits.h"

#include "foundation/system/YException.h"

void ThrowTreeTooDeep() {
  throw YException("Invalid file contents. Items are nested more than 1024 levels deep.", kErrorStreamData);
}

void ThrowInflatedTooLarge() {
  throw YException("Invalid file contents. The data inflates to more than 256 MiB.", kErrorStreamData);
}
