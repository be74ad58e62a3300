#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/HostSampleGuards.h"
#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockLocker.h"

namespace {

// Marks a block in progress while it holds its locks on the audio thread.
class InsideBlockMark {
 public:
  explicit InsideBlockMark(std::uint8_t& flags) : flags(flags) { flags |= YAudioPlugin::InsideBlock; }
  InsideBlockMark(const InsideBlockMark&) = delete;
  InsideBlockMark& operator=(const InsideBlockMark&) = delete;
  ~InsideBlockMark() { flags &= static_cast<std::uint8_t>(~YAudioPlugin::InsideBlock); }

 private:
  std::uint8_t& flags;
};

}  // namespace

std::int32_t YAudioPlugin::ProcessBlock(float** inputs, float** outputs, std::int32_t n,
                                        const YTransportRecord& transport, BlockEntry entry) {
  if (n <= 0 || outputs == nullptr) return 0;
  const bool contained = entry == BlockEntry::Contained;
  {
    // Everything the set-up changes is read under the block's locks.
    const YBlockLocker locks(settingsLock.get(), processingLock.get());
    const std::int32_t prepared = buffers.GetHostSamples();
    if (!locks.IsHeld()) {
      if (!PlayBlockUnprocessed(inputs, outputs, n, contained)) return 0;
    } else if (!IsPreparedForBlocks()) {
      ZeroBlockOutputs(outputs, n);
      return 0;
    } else {
      const InsideBlockMark inside(blockFlags);
      MarkBlockRan(contained);
      // The inbox, before any cut: what other threads and the host sent since the last block. A
      // contained module's container took it at its block start; what reached it since (rows the
      // container's sub-blocks drive) is taken here.
      if (!contained || HasPendingRowChanges()) DrainRowChanges();
      PublishDueReportedTimes();
      if (n <= prepared) {
        ProcessSlice(inputs, outputs, n, transport);
        BoundBlockOutputs(outputs, n);
      } else {
        // A block longer than the set-up planned for: the façade never hands one on, and a
        // container's sub-blocks never pass its modules' processing unit, but a caller may.
        const std::int32_t stride = std::max(channelStride, 1);
        float** sliceInputs = inputs != nullptr ? buffers.sliceInputs.GetItems() : nullptr;
        float** sliceOutputs = buffers.sliceOutputs.GetItems();
        const std::int32_t inputSlots = std::min(std::max(inputBusCount, 0) * stride, buffers.sliceInputs.GetCount());
        const std::int32_t outputSlots = std::min(std::max(outputBusCount, 0) * stride, buffers.sliceOutputs.GetCount());
        for (std::int32_t done = 0; done < n; done += prepared) {
          const std::int32_t count = std::min(prepared, n - done);
          for (std::int32_t i = 0; i < inputSlots && sliceInputs != nullptr; ++i)
            sliceInputs[i] = inputs[i] != nullptr ? inputs[i] + done : nullptr;
          for (std::int32_t i = 0; i < outputSlots; ++i) sliceOutputs[i] = outputs[i] != nullptr ? outputs[i] + done : nullptr;
          ProcessSlice(sliceInputs, sliceOutputs, count, transport.Advanced(done, hostSampleRate));
          BoundBlockOutputs(sliceOutputs, count);
        }
      }
      // A save on another thread waits for this: the state it writes is the state that plays on.
      // Saves ask the plug-in a host plays, whose settling ends its modules' glides too.
      const std::uint32_t asked = settleAsked.load(std::memory_order_acquire);
      if (!contained && asked != settleServed.load(std::memory_order_relaxed)) {
        Settle();
        settleServed.store(asked, std::memory_order_release);
      }
    }
  }
  CountDownRecheck(n);
  return 0;
}

void YAudioPlugin::MarkBlockRan(bool contained) {
  // A block that plays dry or sleeps through silence still runs: other threads' sets and saves
  // wait for it, and a thread that set under the block's locks sends through the inbox from now on.
  // A contained module's block runs on its container's thread inside the container's block, which
  // has read the clock at its start.
  const bool containerInside = contained && parent != nullptr && (parent->blockFlags & InsideBlock) != 0;
  StampBlockTime(containerInside ? parent->lastBlockTime.load(std::memory_order_relaxed) : platform::MillisecondTicks());
  blockRan.store(true, std::memory_order_relaxed);
  blocksThread.store(YAudioThreadScope::ThisThread(), std::memory_order_relaxed);
}

bool YAudioPlugin::IsPreparedForBlocks() const { return hostSampleRate >= 1.0 && buffers.GetHostSamples() > 0; }

void YAudioPlugin::PublishDueReportedTimes() {
  if (reportedTimesDue.load(std::memory_order_relaxed) && reportedTimesDue.exchange(false, std::memory_order_acq_rel)) {
    PublishReportedTimes();
  }
}

bool YAudioPlugin::PlayBlockUnprocessed(float** inputs, float** outputs, std::int32_t n, bool contained) {
  MarkBlockRan(contained);
  if (outputs[0] == nullptr) return false;
  if (inputBusCount <= 0 || inputs == nullptr) {
    ZeroBlockOutputs(outputs, n);
  } else {
    // The dry signal, without the latency lines.
    PassUnprocessedChannels(inputs, outputs, n, false);
    ApplyBypass(inputs, outputs, n, false);
    BoundBlockOutputs(outputs, n);
  }
  return true;
}

void YAudioPlugin::ZeroBlockOutputs(float** outputs, std::int32_t n) {
  const std::int32_t stride = std::max(channelStride, 1);
  const std::int32_t channels = std::min(GetBusChannelCount(), stride);
  for (std::int32_t bus = 0; bus < outputBusCount; ++bus)
    for (std::int32_t c = 0; c < channels; ++c) ZeroSamples(outputs[bus * stride + c], n);
}

void YAudioPlugin::BoundBlockOutputs(float** outputs, std::int32_t n) {
  // Every path ends bounded: no NaN and nothing beyond ±100000 reaches the host.
  const std::int32_t stride = std::max(channelStride, 1);
  const std::int32_t channels = std::min(GetBusChannelCount(), stride);
  for (std::int32_t bus = 0; bus < outputBusCount; ++bus)
    for (std::int32_t c = 0; c < channels; ++c)
      if (float* samples = outputs[bus * stride + c]) BoundForHost(samples, n);
}

void YAudioPlugin::CountDownRecheck(std::int32_t n) {
  std::int32_t countdown = recheckCountdown.load(std::memory_order_acquire);
  if (countdown < 0) return;
  countdown -= n;
  if (countdown < 0) {
    // The re-check may rebuild and report: the interface timer runs it, off the audio thread.
    recheckDue.store(true, std::memory_order_release);
    countdown = -1;
  }
  recheckCountdown.store(countdown, std::memory_order_release);
}

void YAudioPlugin::ProcessSlice(float** inputs, float** outputs, std::int32_t n, const YTransportRecord& transport) {
  const bool sleepPermitted = IsSleepPermitted();
  if (sleepPermitted && asleep != 0 && midiPendingCount == 0 && AreInputsSilent(inputs, n)) {
    ProcessSleptBlock(outputs, n, transport);
    return;
  }
  if (asleep != 0) WakeUp();
  try {
    // The caller holds the block's locks.
    ProcessOversampled(inputs, outputs, n, transport);
    if (sleepPermitted) UpdateSleepState(inputs, outputs, n);
  } catch (const YException&) {
    // The block ends here; the outputs keep what the processing wrote.
  }
}

bool YAudioPlugin::FollowsMusicalTime() const { return lfos.GetCount() > 0 || arpeggiator != nullptr; }

void YAudioPlugin::UpdateTransport(const YTransportRecord& source) {
  YTransportRecord& t = transportRecord;
  if (source.tempo >= 0.0) {
    t.tempo = source.tempo;
  } else if (t.tempo < 0.0) {
    t.tempo = 120.0;
  }
  t.samplePosition = source.samplePosition >= 0 ? source.samplePosition : std::max<std::int64_t>(t.samplePosition, 0) + blockLength;
  if (source.position >= 0.0) {
    t.position = source.position;
  } else {
    // Without a rate the position stands still rather than run off to infinity.
    const double advance = hostSampleRate >= 1.0 ? blockLength * t.tempo / (hostSampleRate * 60.0) : 0.0;
    t.position = std::max(t.position, 0.0) + advance;
  }
  if (source.numerator > 0) t.numerator = source.numerator;
  if (source.denominator > 0) t.denominator = source.denominator;
  if (source.barStart >= 0.0) {
    t.barStart = source.barStart;
  } else {
    if (t.numerator <= 0) t.numerator = 4;
    const double whole = std::trunc(t.position);
    t.barStart = whole - std::fmod(whole, static_cast<double>(t.numerator));
  }
  t.cycleStart = source.cycleStart;
  t.cycleEnd = source.cycleEnd;
  std::uint8_t flags = static_cast<std::uint8_t>(t.flags & ~0x07u);
  flags |= source.flags & 0x01u;
  if ((source.flags & 0x04u) != 0 || ((t.flags ^ source.flags) & 0x01u) != 0) flags |= 0x04u;
  if ((source.flags & 0x02u) != 0 || std::fabs(t.position - lastMusicalPosition) > 2.0) flags |= 0x02u;
  t.flags = flags;
  lastMusicalPosition = t.position;
}

std::int32_t YAudioPlugin::ProcessWithContextLocked(void* context, float** outputs, std::int32_t n, bool countCaller) {
  const bool skipLocks = sharedContext[0]->lockSkip.load(std::memory_order_acquire) != 0;
  const YTryLocker settings = YTryLocker::Shared(skipLocks ? nullptr : settingsLock.get());
  if (!settings.IsHeld()) {
    const std::int32_t stride = std::max(channelStride, 1);
    const std::int32_t channels = std::min(processedChannelCount, stride);
    for (std::int32_t bus = 0; bus < outputBusCount && outputs != nullptr; ++bus)
      for (std::int32_t c = 0; c < channels; ++c) ZeroSamples(outputs[bus * stride + c], n);
    return ContextProcessed;
  }
  struct Count {
    std::atomic<std::int32_t>* counter;
    ~Count() {
      if (counter != nullptr) counter->fetch_sub(1, std::memory_order_acq_rel);
    }
  } count{countCaller && processingLock ? &processingCallers : nullptr};
  if (count.counter != nullptr) count.counter->fetch_add(1, std::memory_order_acq_rel);
  // Only tried as well: a busy lock leaves the outputs as the caller filled them, with the input.
  const YTryLocker processing = YTryLocker::Shared(skipLocks ? nullptr : processingLock.get());
  if (!processing.IsHeld()) return ContextProcessed;
  return ProcessWithContext(context, outputs, n);
}

void YAudioPlugin::ProcessOversampled(float** inputs, float** outputs, std::int32_t n, const YTransportRecord& transport) {
  const std::int32_t stride = std::max(channelStride, 1);
  const std::int32_t inputBuses = inputs == nullptr ? 0 : std::max(inputBusCount, 0);
  const std::int32_t outputBuses = std::max(outputBusCount, 0);
  const std::int32_t channels = std::clamp(processedChannelCount, 0, stride);
  UpdateTransport(transport);
  blockLength = n;
  if ((bypassValue ? 1 : 0) != bypassState) {
    bypassState = bypassValue ? 1 : 0;
    bypassCrossfade = 0.0f;
  }
  if (smartBypass == 0) bypassCrossfade = 1.0f;
  PassUnprocessedChannels(inputs, outputs, n, true);
  if (bypassState != 0 &&
      (smartBypass == 0 || (dryDelayLines.IsEmpty() && static_cast<double>(bypassCrossfade) >= kBypassCrossfadeDone))) {
    ApplyBypass(inputs, outputs, n, true);
    return;
  }
  if (agcCopy != 0) {
    if (inputBuses > 0) {
      gainCompensation->MeasureInput(inputs, n, channels);
    } else {
      gainCompensation->SetInputMean(0.05);
    }
  }
  const std::int32_t factor = features.oversamplingFactor;
  const std::int32_t buses = std::max(inputBuses, outputBuses);
  const bool oversampled = factor >= 2 && oversampler && oversamplerStates.GetCount() >= buses * channels &&
                           buses * stride <= buffers.oversampledOutputs.GetCount();
  // The routing's own copy of the first input bus is all the processing reads of it; the caller's
  // buffers are read again after the processing only by the bypass mix, the dry lines and the
  // difference audition. The other buses the routing works on in place.
  const bool dryReadAfter = bypassState != 0 || static_cast<double>(bypassCrossfade) < kBypassCrossfadeDone ||
                            !dryDelayLines.IsEmpty() || auditionDifference != 0;
  const bool routedCopyServes = !dryReadAfter && RoutesIntoCopy(oversampled ? factor * n : n, inputBuses);
  if (inputBuses > 0 && (inputs[0] == outputs[0] || channelMode != 0) &&
      n * channels * inputBuses <= buffers.dryCopy.GetLength() && inputBuses * stride <= buffers.dryInputs.GetCount()) {
    // The processing may overwrite what it reads: the routing and the bypass mix need the dry signal.
    float** dry = buffers.dryInputs.GetItems();
    float* copy = buffers.dryCopy.GetData();
    std::copy_n(inputs, inputBuses * stride, dry);
    for (std::int32_t bus = routedCopyServes ? 1 : 0; bus < inputBuses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const std::int32_t slot = bus * stride + c;
        if (inputs[slot] == nullptr) continue;
        float* target = copy + (bus * channels + c) * n;
        std::memcpy(target, inputs[slot], sizeof(float) * static_cast<std::size_t>(n));
        dry[slot] = target;
      }
    }
    inputs = dry;
  }
  if (oversampled) {
    float** up = buffers.oversampledInputs.GetItems();
    float** down = buffers.oversampledOutputs.GetItems();
    std::fill_n(up, buses * stride, nullptr);
    std::fill_n(down, buses * stride, nullptr);
    for (std::int32_t bus = 0; bus < buses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        YOversamplerChannel& state = oversamplerStates[bus * channels + c]->channel;
        const std::int32_t slot = bus * stride + c;
        if (inputBuses > 0) {
          oversampler->Upsample(state, bus < inputBuses ? inputs[slot] : nullptr, n);
          up[slot] = state.GetUp();
        } else {
          oversampler->PrepareDown(state, n);
        }
        down[slot] = state.GetDown();
      }
    }
    UpdateSubBlockSizes();
    ProcessSubBlocks(inputBuses > 0 ? up : nullptr, down, factor * n);
    for (std::int32_t bus = 0; bus < outputBuses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        if (float* out = outputs[bus * stride + c]) {
          oversampler->Downsample(oversamplerStates[bus * channels + c]->channel, out, n, false);
        }
      }
    }
    const float clip = static_cast<float>(GetOutputClipLevel());
    if (clip >= 0.0f) {
      for (std::int32_t c = 0; c < channels; ++c) {
        if (float* out = outputs[c]) SimdKernelTable::Get<KernelSlot::ClampFloat>()(out, out, n, -clip, clip);
      }
    }
  } else {
    UpdateSubBlockSizes();
    ProcessSubBlocks(inputBuses > 0 ? inputs : nullptr, outputs, n);
  }
  if (agcCopy != 0) gainCompensation->ApplyGain(outputs, n, channels);
  if (limiterEnabled != 0) outputLimiter.Process(outputs, channels, n);
  if (bypassState != 0 || static_cast<double>(bypassCrossfade) < kBypassCrossfadeDone) {
    ApplyBypass(inputs, outputs, n, true);
  } else if (!dryDelayLines.IsEmpty() && inputBuses > 0) {
    // Keep the lines on the latest input, ready for the next crossfade.
    const std::int32_t both = std::min(inputBuses, outputBuses);
    for (std::int32_t bus = 0; bus < both; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const std::int32_t line = bus * channels + c;
        const float* in = inputs[bus * stride + c];
        if (line < dryDelayLines.GetCount() && in != nullptr) dryDelayLines[line]->Write(in, n);
      }
    }
  }
}
