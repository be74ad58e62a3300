#pragma once

#include <cstdint>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/memory/YOwnedObjectSlot.h"

// The base of the creators of GUI elements and value types; the GUI layer derives them.
class YGUITypeCreator {
 public:
  virtual ~YGUITypeCreator() = default;
};

// One table of the registry: buckets of owned creators, their count and an optional extra object.
template <int BucketCount>
struct YGUITypeTable {
  YOwnedPointerArray<YGUITypeCreator> buckets[BucketCount];
  std::int32_t count = 0;
  YOwnedObjectSlot extra;

  void Clear() {
    count = 0;
    for (auto& bucket : buckets) bucket.Clear();
    extra.Clear();
  }
};

// The registry of the GUI description language's element and value-type creators, held by the
// framework state. This layer knows only what clearing it takes; the GUI layer fills it.
class YGUITypeRegistry {
 public:
  YGUITypeTable<32> elements;
  YGUITypeTable<8> valueTypes;

  // Value types first, then elements, each table's buckets in order.
  void Clear() {
    valueTypes.Clear();
    elements.Clear();
  }
};
