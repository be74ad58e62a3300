#pragma once

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/memory/YSharedRef.h"

// A pointer array of holders of shared references (YSharedRef or a class derived from it). The
// array owns the holders: dropping an entry frees its holder, whose destructor gives up the
// reference, so a payload lives until its last holder anywhere is gone. Clear(detachOnly,
// freeStorage): detachOnly only nulls the entries; freeStorage also frees the block.
template <typename Holder>
using YSharedPointerArray = YOwnedPointerArray<Holder>;
