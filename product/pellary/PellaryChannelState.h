#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArrayHeap.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YReusedObjectList.h"
#include "modulation/modulators/YLevelDetectorState.h"
#include "dsp/filters/PassFilter.h"

// The section memories of one cascade on one channel. The storage only grows: a cascade that
// loses sections and gets them back again reuses it, so the audio thread never allocates here
// once the storage was reserved. A reservation takes exactly the memories asked for (a filter
// reserves the most its band types could need, which a power-of-two block would nearly double).
class PellarySectionStates {
 public:
  PellarySectionStates() = default;
  PellarySectionStates(const PellarySectionStates&) = delete;
  PellarySectionStates& operator=(const PellarySectionStates&) = delete;
  ~PellarySectionStates() { Release(); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  YFilterSectionState* GetItems() { return items; }
  YFilterSectionState& operator[](std::int32_t index) {
    if (index < 0 || index >= count) ThrowIndexOutOfRange();
    return items[index];
  }
  YFilterSectionState* begin() { return items; }
  YFilterSectionState* end() { return items + count; }

  // n memories in use, all at rest when n differs from the count (else they are kept). Without
  // mayGrow a count beyond the storage changes nothing and returns false.
  bool Resize(std::int32_t n, bool mayGrow) {
    if (n < 0) n = 0;
    if (n == count) return true;
    if (n > capacity) {
      if (!mayGrow) return false;
      Reserve(n);
    }
    count = n;
    std::fill(items, items + capacity, YFilterSectionState());
    return true;
  }
  // Storage for n memories; the ones in use are kept, the new ones at rest.
  void Reserve(std::int32_t n) {
    if (n <= capacity) return;
    const std::size_t bytes = sizeof(YFilterSectionState) * static_cast<std::uint32_t>(n);
    auto* block = static_cast<YFilterSectionState*>(YAlignedHeap::Resize(nullptr, 0, bytes));
    std::uninitialized_fill_n(block, n, YFilterSectionState());
    if (capacity > 0) std::copy(items, items + capacity, block);
    YAlignedHeap::Free(items);
    items = block;
    capacity = n;
  }
  // When room has more storage (made by its Reserve off the owner's lock), the memories in use
  // move into it and room takes the old storage, to be freed with it; allocates nothing.
  void TakeStorage(PellarySectionStates& room) noexcept {
    if (room.capacity <= capacity) return;
    std::copy(items, items + count, room.items);
    std::swap(items, room.items);
    std::swap(capacity, room.capacity);
    room.count = 0;
  }
  // No memories, no storage.
  void Release() {
    YAlignedHeap::Free(items);
    items = nullptr;
    capacity = 0;
    count = 0;
  }

 private:
  YFilterSectionState* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
};

template <>
struct YIsRelocatable<PellarySectionStates> : std::true_type {};

// The processing memory of one channel of one processing instance: the pass filters' section
// memories, per band filter the memories of the sections it runs on this channel and of its level
// detector. The band set sizes and resets it (its context operations) off the audio thread or in
// its design step; the block processing only runs it.
struct PellaryChannelState {
  using SectionStates = PellarySectionStates;

  // The detector path of one filter on this channel.
  struct DetectorState {
    DetectorState() { follower.FormsBlockMaximum = false; }

    // The band reads only the envelope, never the follower's block maximum.
    YLevelDetectorState follower;
    YDelayLine delay;
    SectionStates cascade;
    // The filter these memories and the section memories at the same place belong to (its band
    // and YEqBandFilter::Harmonic); no band while they are out of use or reset.
    const void* band = nullptr;
    std::int32_t harmonic = 0;
  };

  std::int32_t Channel = 0;
  YFilterSectionState HighPassStates[PassFilter::SectionCapacity] = {};
  YFilterSectionState LowPassStates[PassFilter::SectionCapacity] = {};
  // At the band filters' indexes. Both lists keep the records beyond their count for the next
  // design that needs them.
  YReusedObjectList<SectionStates> FilterStates;
  YReusedObjectList<DetectorState> DetectorStates;
  // The side-chain sections of the filter being run; every filter starts them again.
  YFilterSectionState SideChainHighPassState;
  YFilterSectionState SideChainLowPassState;
  // The listen filter's sections.
  SectionStates ListenStates;
  // The soft saturation's anti-aliasing memory on this channel.
  YSaturatorState SaturationState;
  YArray<YAlignedArray<float, 0>, 0> Buffers;
};
