#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "product/pellary/PellaryBandFilterSet.h"
#include "product/pellary/PellaryChannelState.h"
#include "product/pellary/PellaryLayoutNeeds.h"
#include "product/pellary/PellaryResponseView.h"

// The response view with the band filters: the design of every band into the module's filters,
// and the contexts' memories sized and reset to them.
class PellaryBandSet : public PellaryResponseView {
 public:
  enum DesignFlagBits : std::uint8_t { SomeBandDynamic = 1 << 0 };

  // The format, then a design off the audio thread, so that the storage the bands need exists
  // before the first block designs them again.
  void SetFormat(std::int32_t channels, double sampleRate) override;
  // Nothing at a rate below 1. Otherwise, only when the lock is free at once (else Changed is set
  // again and the filters stay as they are): the pass filters, then the listen filter alone, or
  // every enabled, unmuted band of 0 to BandCount - 1 (only the edited one while listening to a
  // band) while Amount exceeds 1e-10. True when it designed.
  bool UpdateFilters() override { return TryDesign(false); }
  // Clears the context, then gives it zeroed memories for the filters.
  virtual void ResetContext(PellaryChannelState& context);
  // Gives the context memories for the filters: a filter still at its place whose section count is
  // unchanged keeps its memories, so a rebuild that only moves gains does not click; the others
  // start at rest.
  virtual void PrepareContext(PellaryChannelState& context) { PrepareMemories(context, true); }
  // As PrepareContext; without mayGrow (the audio thread) what lacks room is left as it was, a
  // delay keeps its length, and the result is false.
  bool PrepareMemories(PellaryChannelState& context, bool mayGrow);

  // The storage the bands may need now, a bound over every continuous value (PellaryLayoutNeeds).
  // Reads the bands: under Lock.
  PellaryLayoutNeeds MeasureNeeds() const;
  // Room in the filters for the needs, and Reserved raised to them. The caller holds the
  // processing lock and Lock (in that order), so no block or design runs meanwhile.
  void ReserveFilters(const PellaryLayoutNeeds& needs);
  // Room in a context's memories for the needs at every place, windows included (WindowsAt); the
  // memories in use stay. Under Lock.
  void ReserveContext(PellaryChannelState& context, const PellaryLayoutNeeds& needs) const;

  // ReserveContext in the storage step's two halves. Off the processing lock, while no design runs:
  // room gets the records and storage the context lacks for the needs and the windows. Under it:
  // the context takes them, keeping every memory, delay and window as it is; nothing is allocated
  // or freed, the room frees what it got back.
  void PrepareContextRoom(const PellaryChannelState& context, const PellaryLayoutNeeds& needs,
                          PellaryChannelState& room) const;
  static void TakeContextRoom(PellaryChannelState& context, PellaryChannelState& room);

  // Whether a band needs its channels processed apart: with two or more channels, one that is not
  // on both, or whose dynamics move it per channel.
  static bool NeedsSeparateChannels(const PellaryBand& band);

  // What the filters and the default memories have room for; written under the processing lock
  // and Lock, read under either.
  PellaryLayoutNeeds Reserved;
  // Moves on with every design, under Lock: a curve whose snapshot saw the same count has the
  // filters in use.
  std::atomic<std::uint32_t> DesignCount{0};
  // Set by a design that found the storage short; the update step reserves it.
  std::atomic<bool> StorageShort{false};

  // The band filters, at the indexes the contexts' filter memories follow.
  PellaryBandFilterSet Processors;
  // The OR of the designed bands' flags; written by the design, read by the update step.
  std::uint8_t DesignFlags = 0;
  // Some band's dynamics measure their own input.
  bool InputMeasurement = false;
  bool SeparateChannels = false;
  YAlignedArray<float, 0> Scratch;

 protected:
  // Lock tried at once, as a block does (it never waits on the bands); when it was not free,
  // Changed is set again so the next block tries.
  class TriedBandLock {
   public:
    explicit TriedBandLock(PellaryBandSet& set);
    ~TriedBandLock();
    TriedBandLock(const TriedBandLock&) = delete;
    TriedBandLock& operator=(const TriedBandLock&) = delete;
    explicit operator bool() const { return held; }

   private:
    YLockable* lock;
    bool held;
  };

  // The design of UpdateFilters. With reservedOnly (a block) a layout whose filters need more
  // storage than Reserved is not designed: the filters stay, Changed and StorageShort are set.
  bool TryDesign(bool reservedOnly);

 private:
  struct DetectorWindows {
    std::int32_t averaging = 0;
    std::int32_t hold = 0;
  };
  // The windows the detector memories at place i get room for: the longest of the needs, or the
  // current design's detector's there when longer.
  DetectorWindows WindowsAt(std::int32_t i, const PellaryLayoutNeeds& needs) const;
  void Design();
  // The first held memories of the context brought to the filters of the design: a filter keeps
  // the memories at its place while they are its own; one new at its place (a band's harmonics
  // switched on, the filters after them moved) starts at rest rather than from what another
  // filter, or itself long ago, played there.
  void FollowFilters(PellaryChannelState& context, std::int32_t held) const;
  // The filter's cascade that runs on a channel: its own when unlinked, the last one when the
  // filter has fewer than the channels.
  const YFilterCascade* CascadeFor(std::int32_t filter, std::int32_t channel) const;
};
