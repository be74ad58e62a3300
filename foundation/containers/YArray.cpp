/*
 * Keeps the throw and its YException include out of YArray's template header.
 */
#include "foundation/containers/YArray.h"

#include "foundation/system/YException.h"

void ThrowIndexOutOfRange() { throw YException("Index out of range."); }
