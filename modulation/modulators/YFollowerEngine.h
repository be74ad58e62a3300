#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/delay/YDelayLine.h"
#include "foundation/containers/AlignedFloats.h"
#include "foundation/events/YTrackedObject.h"
#include "modulation/modulators/YEqualizerBandModel.h"
#include "modulation/modulators/YLevelDetector.h"
#include "modulation/modulators/YLevelDetectorSettings.h"
#include "modulation/modulators/YLevelDetectorState.h"
#include "modulation/modulators/YSideChainChannel.h"
#include "modulation/modulators/YSideChainFilter.h"
#include "modulation/modulators/YTransientDetector.h"

class YLockable;

// The audio analysis of one modulator in a signal-dependent mode (follower, audio-triggered
// envelope, pitch): the side-chain filter with its equalizer, one channel record per analysed
// channel, the level detector, a delay line for its output, the transient detector and the output
// block. A modulator makes it on first need and owns it alone; it is large, which is why the shape
// and randomizer modes never make one.
//
// Threads: no lock of its own. Construction and Configure run in the owner's set-up or load (under
// the plug-in's settings and processing locks); the audio thread only processes.
class YFollowerEngine : public YTrackedObject {
 public:
  // What the engine is configured for: the owner's processing lock, channel count and rate.
  struct Context {
    YLockable* processingLock = nullptr;
    std::int32_t channels = 0;
    double sampleRate = 0.0;
    // The side-chain equalizer's band model; null gives the engine one of its own from the
    // installed factory (CreateEqualizerBandModel), or without one bands without parameters.
    YEqualizerBandModel* bandModel = nullptr;
  };

  // Built whole or not at all: a member that raises unwinds the ones before it. Ends configured
  // for the context.
  explicit YFollowerEngine(const Context& context);
  YFollowerEngine(const YFollowerEngine&) = delete;
  YFollowerEngine& operator=(const YFollowerEngine&) = delete;
  ~YFollowerEngine() override;

  // A new rate or channel count: the detector state at rest, the side-chain low-pass and high-pass
  // on and designed for the rate, channels records for the count (all reset), and the transient
  // detector set up for the rate. Allocates: set-up only.
  void Configure(const Context& context);
  // Channel records for count channels: added records are empty, removed ones free their
  // equalizer state; the capacity is count below 3 and the next power of two above.
  void ResizeChannels(std::int32_t count);
  // The output and scratch blocks for blocks of up to length samples of channels channels, so
  // processing never grows them. Allocates: set-up only.
  void ReserveBlocks(std::int32_t length, std::int32_t channels);
  std::int32_t GetChannelCount() const { return static_cast<std::int32_t>(Channels.size()); }

  // The side-chain equalizer's model when the context named none; it outlives the filter.
  std::unique_ptr<YEqualizerBandModel> OwnBandModel;
  YSideChainFilter SideChain;
  std::vector<YSideChainChannel> Channels;
  YLevelDetector Detector;
  YLevelDetectorSettings DetectorSettings;
  YLevelDetectorState DetectorState;
  YDelayLine Delay;
  YTransientDetector Transients;
  AlignedFloats Output;
  // The filtered channels (channels × length) and the transient detector's output.
  AlignedFloats Scratch;
  AlignedFloats TransientOutput;
  YLockable* ProcessingLock = nullptr;
};
