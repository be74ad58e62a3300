#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "product/pellary/PellaryBandFilterSet.h"
#include "product/pellary/PellaryChannelState.h"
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
  bool UpdateFilters() override;
  // Clears the context, then gives it zeroed memories for the filters.
  virtual void ResetContext(PellaryChannelState& context);
  // Gives the context memories for the filters: a filter whose section count is unchanged keeps
  // its memories, so a rebuild that only moves gains does not click; the others start at rest.
  virtual void PrepareContext(PellaryChannelState& context);

  // Whether a band needs its channels processed apart: with two or more channels, one that is not
  // on both, or whose dynamics move it per channel.
  static bool NeedsSeparateChannels(const PellaryBand& band);

  // The band filters, at the indexes the contexts' filter memories follow.
  PellaryBandFilterSet Processors;
  // The OR of the designed bands' flags.
  std::uint8_t DesignFlags = 0;
  // Some band's dynamics measure their own input.
  bool InputMeasurement = false;
  bool SeparateChannels = false;
  YAlignedArray<float, 0> Scratch;

 private:
  void Design();
  // Memories for a cascade of this many sections; a change of the count starts them at rest.
  static void ResizeStates(PellaryChannelState::SectionStates& states, std::int32_t sections);
  // The filter's cascade that runs on a channel: its own when unlinked, the last one when the
  // filter has fewer than the channels.
  const YFilterCascade* CascadeFor(std::int32_t filter, std::int32_t channel) const;
};
