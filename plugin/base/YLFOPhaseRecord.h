#pragma once

#include <cstdint>

// The phase that the LFOs of one slot share across a plug-in tree for one block: the first LFO of
// the block sets it, the others take it (YAudioPlugin::SyncLFOPhase). Audio thread only.
struct YLFOPhaseRecord {
  // A plug-in has set this pass's values.
  std::uint8_t taken = 0;
  // Calls since the record was last reset.
  std::int32_t useCount = 0;
  // The use count when the rate last changed.
  std::int32_t countAtChange = 0;
  // The phase at the block's start, 0 to 1, and the fractional phase at its end.
  double startPhase = 0.0;
  double endPhase = 0.0;
  // Phase advance per sample.
  double rate = 0.0;
};
