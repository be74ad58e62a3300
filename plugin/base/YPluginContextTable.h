#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedBuffer.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/memory/YOwnedObjectSlot.h"

// The table object a modular chain asks of the context record it shares with its modules:
// sixteen lists of aligned sample buffers and two words, whose use the chain fixes. It is
// deleted with the record.
struct YPluginContextTable final : YOwnedObjectSlot::Object {
  static constexpr std::int32_t kListCount = 16;

  YOwnedPointerArray<YAlignedBuffer<float>> buffers[kListCount];
  std::int32_t words[2] = {0, 0};
};
