#pragma once

#include <algorithm>
#include <cstdint>

#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YReusedObjectList.h"
#include "modulation/modulators/YLevelDetectorState.h"
#include "dsp/filters/PassFilter.h"

// The section memories of one cascade on one channel. The storage only grows: a cascade that
// loses sections and gets them back again reuses it, so the audio thread never allocates here
// once the storage was reserved.
class PellarySectionStates {
 public:
  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return storage.GetCount(); }
  YFilterSectionState* GetItems() { return storage.GetItems(); }
  YFilterSectionState& operator[](std::int32_t index) {
    if (index < 0 || index >= count) ThrowIndexOutOfRange();
    return storage.GetItems()[index];
  }
  YFilterSectionState* begin() { return storage.GetItems(); }
  YFilterSectionState* end() { return storage.GetItems() + count; }

  // n memories in use, all at rest when n differs from the count (else they are kept). Without
  // mayGrow a count beyond the storage changes nothing and returns false.
  bool Resize(std::int32_t n, bool mayGrow) {
    if (n < 0) n = 0;
    if (n == count) return true;
    if (n > storage.GetCount()) {
      if (!mayGrow) return false;
      storage.SetCount(n);
    }
    count = n;
    for (YFilterSectionState& state : storage) state = YFilterSectionState();
    return true;
  }
  // Storage for n memories; the ones in use are kept.
  void Reserve(std::int32_t n) {
    if (n > storage.GetCount()) storage.SetCount(n);
  }
  // When room has more storage (made by its Reserve off the owner's lock), the memories in use
  // move into it and room takes the old storage, to be freed with it; allocates nothing.
  void TakeStorage(PellarySectionStates& room) noexcept {
    if (room.storage.GetCount() <= storage.GetCount()) return;
    std::copy(storage.GetItems(), storage.GetItems() + count, room.storage.GetItems());
    storage.Swap(room.storage);
    room.count = 0;
  }
  // No memories, no storage.
  void Release() {
    storage.Clear();
    count = 0;
  }

 private:
  YAlignedArray<YFilterSectionState, 0> storage;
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
    // The longest windows the follower has storage for.
    std::int32_t averagingRoom = 0;
    std::int32_t holdRoom = 0;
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
