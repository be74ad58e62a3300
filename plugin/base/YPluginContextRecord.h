#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YString.h"

struct YTransportRecord;

// The processing options of a plug-in, shared by a container with its contained modules (each
// module points its sharedContext at its container's record). The option values are stored with
// the plug-in's global settings and processing options.
struct YPluginContextRecord {
  YPluginContextRecord() = default;
  YPluginContextRecord(const YPluginContextRecord&) = delete;
  YPluginContextRecord& operator=(const YPluginContextRecord&) = delete;

  // A counter the processing of one sub-block fills; the frame resets it before each sub-block.
  // What it counts is fixed by its users.
  struct CounterEntry {
    // A count that reached its limit keeps the flag until the count is reset below it.
    void Reset() {
      if (count < limit) flag = 0;
      value = startValue;
      total = 0;
      count = 0;
    }

    std::uint8_t flag = 0;
    std::int32_t count = 0;
    std::int32_t limit = 0;
    double value = 0.0;
    double startValue = 0.0;
    std::int64_t total = 0;
  };
  static constexpr std::int32_t kCounterCount = 4;

  // The samples captured for one analysis slot during a sub-block, which the frame hands to the
  // slot's analyzer and tuner and then empties.
  struct CaptureRecord {
    std::int32_t sampleCount = 0;
    // channelCount pointers to sampleCount samples each.
    const float* const* channels = nullptr;
    std::int32_t channelCount = 0;
  };
  static constexpr std::int32_t kCaptureSlotCount = 16;

  void ResetCounters() {
    for (CounterEntry& counter : counters) counter.Reset();
  }

  CounterEntry counters[kCounterCount];
  // Null until something captures analysis signals.
  std::unique_ptr<CaptureRecord[]> captures;
  // Written on the GUI thread, read by the audio thread's feeds.
  std::atomic<bool> editorOpen{false};
  // Set when a host reads a multiparameter's row (any thread); the top-level block turns it into
  // meterReadSamples, the samples of audio the meters keep following without another read.
  std::atomic<bool> meterRowRead{false};
  std::int32_t meterReadSamples = 0;
  std::uint8_t sincInterpolation = 0;
  std::uint8_t synchronizePhase = 0;
  // The channel mode in effect processes mid and side (set by a top-level plug-in's set-up).
  std::uint8_t midSide = 0;
  // While set, the modular chain's locked entry leaves locking to its caller.
  std::atomic<std::uint8_t> lockSkip{0};
  // An object a table build makes on demand; deleted with the record.
  std::unique_ptr<YOwnedObjectSlot::Object> table;
  // The transport in effect: the plug-in base points it at its own record.
  YTransportRecord* transport = nullptr;
  // A load's messages about what it could not load and their title; the log of the legacy
  // parameter names translated (YAudioPluginBase::GetReplacementLog).
  YString loadMessages;
  YString loadMessageTitle;
  YString replacementLog;

  // Largest sub-block while modulation runs, in real time and offline.
  std::int32_t maxLFOBlockSize = 32;
  std::int32_t maxLFOBlockSizeOffline = 2048;
  // The "Version" of the last settings tree loaded into a plug-in that is not a module; 0 when it
  // had none.
  std::int32_t settingsVersion = 0;
};
