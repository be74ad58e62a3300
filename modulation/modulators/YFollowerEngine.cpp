/*
 * Prepares the engine in two stages: the constructor connects the side-chain filter to its band
 * model and sets the detector defaults once, then Configure sets up what depends on rate and
 * channels and can run again later. Channel records and sample blocks get their room here, ahead
 * of processing.
 */
#include "modulation/modulators/YFollowerEngine.h"

#include <algorithm>

namespace {

// The records' capacity for a count: exact below 3, else the next power of two.
std::size_t ChannelCapacity(std::int32_t count) {
  if (count < 3) return static_cast<std::size_t>(std::max(count, 0));
  std::size_t capacity = 1;
  while (capacity < static_cast<std::size_t>(count)) capacity <<= 1;
  return capacity;
}

}  // namespace

YFollowerEngine::YFollowerEngine(const Context& context) {
  // Members are built in declaration order and unwound by the language when a later step raises.
  if (context.bandModel == nullptr) OwnBandModel = CreateEqualizerBandModel();
  SideChain.Initialize(context.bandModel != nullptr ? context.bandModel : OwnBandModel.get());
  DetectorSettings.SetDefaults();
  Configure(context);
}

YFollowerEngine::~YFollowerEngine() = default;

void YFollowerEngine::Configure(const Context& context) {
  YLevelDetector::ResetState(DetectorState);
  ProcessingLock = context.processingLock;
  SideChain.EnabledSideChain = true;
  SideChain.SetSampleRate(context.sampleRate);
  ResizeChannels(context.channels);
  // Runs after the resize, so added records are reset along with the kept ones.
  for (YSideChainChannel& channel : Channels) SideChain.ResetChannel(channel);
  Transients.Setup(context.sampleRate);
}

void YFollowerEngine::ResizeChannels(std::int32_t count) {
  const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
  if (wanted < Channels.size()) {
    Channels.erase(Channels.begin() + static_cast<std::ptrdiff_t>(wanted), Channels.end());
    Channels.shrink_to_fit();
  }
  // Shrinking may leave an exact capacity, so it is raised again: going from 8 records to 3 ends
  // with room for at least 4.
  const std::size_t capacity = ChannelCapacity(count);
  if (Channels.capacity() < capacity) Channels.reserve(capacity);
  Channels.resize(wanted);
}

void YFollowerEngine::ReserveBlocks(std::int32_t length, std::int32_t channels) {
  const auto reserve = [](AlignedFloats& block, std::int64_t count) {
    // The count arrives in 64 bits and is capped at 67,108,864 floats before it narrows to int; a
    // block that is already large enough is left alone.
    const int wanted = static_cast<int>(std::clamp<std::int64_t>(count, 0, 1 << 26));
    if (wanted > block.GetCapacity()) block.SetCapacity(wanted);
  };
  reserve(Output, length);
  reserve(Scratch, std::int64_t{length} * std::max(channels, 1));
  reserve(TransientOutput, length);
}
