#pragma once

#include "foundation/events/YEvent.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "gui/controls/base/YControlEvents.h"

// The object a collapsable caption bar's check box is bound to (attached to the box under
// "CCBI"): the box's switched state lands in its value, then its change event fires at once.
struct YCollapseCheckBoxTarget : YOwnedObjectSlot::Object {
  bool value = false;
  YEventOf<YControlEventArgs> Changed;
};
