/*
 * Maps parameter indices to fields of envelope points and converts between the fields' own ranges
 * and 0 ... 1. A write takes the envelope's lock, drains what earlier calls left waiting in atomic
 * slots, then writes its own value, so that a value left earlier does not overwrite it. A call
 * that only tries the lock and finds it taken leaves its value in those slots for the next drain.
 * Stored writes then refresh the live records unless the envelope holds them, post the change
 * event and tell the generator.
 */
#include "modulation/parameters/YGraphPointParameterSet.h"

#include <algorithm>
#include <cmath>

#include "dsp/curves/YEnvelope.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "modulation/parameters/IsACMOn.h"
#include "modulation/parameters/NotifyGenerator.h"
#include "modulation/parameters/YGraphPointParameter.h"
#include "plugin/base/PostOutsideBlocks.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// A value from a link expression may be anything.
double Unit(double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0); }

// Position of x in the range, clamped: 5 in 0 ... 20 gives 0.25. An empty or infinite range gives
// 0 instead of a division by zero or a NaN.
double Across(double x, double low, double high) {
  const double width = high - low;
  return width != 0.0 && std::isfinite(width) ? Unit((x - low) / width) : 0.0;
}

}  // namespace

YGraphPointParameterSet::YGraphPointParameterSet(YEnvelope& envelope, YSignalGenerator* generator)
    : Envelope(envelope), Generator(generator) {
  // The live records the parameters drive, made now: blocks write them.
  Envelope.KeepSnapshot();
}

YGraphPointParameterSet::~YGraphPointParameterSet() { NotifyDestroyed(); }

void YGraphPointParameterSet::Bind(YParameterOwner* plugin, const YString& name) {
  Plugin = plugin;
  Name = name;
  // A repeated Bind replaces the plug-in and the name but must not add the handler twice, or each
  // envelope change would be handled twice.
  if (!bound) Envelope.OnChange.AddHandler(this, &YGraphPointParameterSet::OnEnvelopeChanged);
  bound = true;
  Update();
}

bool YGraphPointParameterSet::Update() {
  const bool wanted = Envelope.Assignable || IsACMOn();
  if (wanted && parameters.empty()) {
    parameters.reserve(kParameterCount);
    for (std::int32_t i = 0; i < kParameterCount; ++i) {
      auto parameter = std::make_unique<YGraphPointParameter>();
      parameter->Set = this;
      parameter->Index = i;
      // Rows for links and multiparameters, not offered to the host for automation.
      parameter->SetFlags(YParameterBase::Counted, false);
      parameters.push_back(std::move(parameter));
    }
    return true;
  }
  if (wanted) return true;
  if (parameters.empty()) return false;
  // Whatever still waits goes with the parameters: ApplyPending looks only at these bits, not at
  // whether parameters exist, so a bit left set would still move a point after the deletion.
  for (std::atomic<std::uint64_t>& bits : waiting) bits.store(0, std::memory_order_relaxed);
  for (std::atomic<std::uint64_t>& bits : waitingStored) bits.store(0, std::memory_order_relaxed);
  refreshWaiting.store(false, std::memory_order_relaxed);
  parameters.clear();
  parameters.shrink_to_fit();
  return true;
}

void YGraphPointParameterSet::RegisterForHost(YParameterOwner& plugin) {
  RegisterForHost([&plugin](YParameter& parameter, const YString& group) {
    plugin.AddHostParameter(&parameter, group, 0, -1, true);
  });
}

void YGraphPointParameterSet::RegisterForHost(const YHostRowSink& add) {
  Envelope.Flags |= YEnvelope::PointParameters;
  for (const auto& parameter : parameters) add(*parameter, Name);
}

bool YGraphPointParameterSet::IsReferenced(YParameterOwner& plugin) const {
  // Parameters that exist only because "ACM" is on do not count as referenced.
  if (!bound || !Envelope.Assignable) return false;
  for (const auto& parameter : parameters) {
    if (plugin.IsParameterTargeted(parameter.get())) return true;
  }
  return false;
}

// Serves stored points and live records alike, and clamps x before use. With X over 0 ... 1 and
// neighbours at 0.2 and 0.6, x = 0.9 ends at 0.6 less the gap. A locked point or a fixed
// coordinate is left as it is, without telling the caller.
void YGraphPointParameterSet::Write(YControlPoint& point, std::int32_t p, std::int32_t index, double x) const {
  if ((point.Flags & YControlPoint::Locked) != 0) return;
  const double u = Unit(x);
  switch (index % kFieldCount) {
    case 0: {
      if ((point.Flags & YControlPoint::FixedX) != 0) return;
      double v = Envelope.MinX + u * (Envelope.MaxX - Envelope.MinX);
      // The neighbours come from the stored points: the live records may lag behind.
      if (p > 0) v = std::max(v, Envelope.GetPoint(p - 1).X + kNeighbourGap);
      // The upper bound comes last, so it wins when the neighbours are too close together to leave
      // both gaps. The first and last points are bounded on one side only.
      if (p < Envelope.GetCount() - 1) v = std::min(v, Envelope.GetPoint(p + 1).X - kNeighbourGap);
      point.X = v;
      break;
    }
    case 1:
      if ((point.Flags & YControlPoint::FixedY) != 0) return;
      point.Y = Envelope.MinY + u * (Envelope.MaxY - Envelope.MinY);
      break;
    case 2:
      // 0.25 becomes -0.5, and Read turns -0.5 back into 0.25.
      point.Curvature = 2.0 * u - 1.0;
      break;
    default:
      // One parameter drives both smoothness values; Read and GetValueText look at the first
      // alone.
      point.SmoothX1 = u;
      point.SmoothX2 = u;
      break;
  }
}

double YGraphPointParameterSet::Read(const YControlPoint& point, std::int32_t field) const {
  switch (field) {
    case 0:
      return Across(point.X, Envelope.MinX, Envelope.MaxX);
    case 1:
      return Across(point.Y, Envelope.MinY, Envelope.MaxY);
    case 2:
      return Unit(point.Curvature * 0.5 + 0.5);
    default:
      return Unit(point.SmoothX1);
  }
}

void YGraphPointParameterSet::WriteLive(std::int32_t index, double x) {
  const std::int32_t p = index / kFieldCount;
  // The live records are a fixed number, so both the envelope's point count and SnapshotSize limit
  // p.
  if (p >= std::min(Envelope.GetCount(), YEnvelope::SnapshotSize)) return;
  Write(Envelope.Snapshot[p], p, index, x);
  Envelope.BumpChangeStamp();
}

bool YGraphPointParameterSet::WriteStored(std::int32_t index, double x) {
  const std::int32_t p = index / kFieldCount;
  if (p >= Envelope.GetCount()) return false;
  Write(Envelope.GetPoint(p), p, index, x);
  return true;
}

void YGraphPointParameterSet::Leave(std::atomic<std::uint64_t>* bits, std::int32_t index, double x) {
  // A newer value replaces one that still waits.
  pending[index].store(x, std::memory_order_relaxed);
  // The bit is set after the value, with release order, so whoever takes the bit also sees the
  // value. Index 70 is bit 6 of word 1. Live and stored waits share the value slot, so if both
  // wait for one index, both get the newer value.
  bits[index / 64].fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_release);
}

template <class F>
void YGraphPointParameterSet::TakeWaiting(std::atomic<std::uint64_t>* bits, F&& write) {
  // Two words of 64 bits cover the 128 parameters. The exchange claims all waiting bits of a word
  // at once; a bit set later stays for the next drain. Values are written in index order, not in
  // the order they arrived.
  for (std::int32_t word = 0; word < 2; ++word) {
    std::uint64_t taken = bits[word].exchange(0, std::memory_order_acq_rel);
    while (taken != 0) {
      const std::int32_t index = word * 64 + __builtin_ctzll(taken);
      taken &= taken - 1;
      write(index, pending[index].load(std::memory_order_relaxed));
    }
  }
}

YGraphPointParameterSet::Drained YGraphPointParameterSet::DrainPending() {
  Drained drained;
  TakeWaiting(waitingStored, [this, &drained](std::int32_t index, double x) {
    // WriteStored stands on the left so that it runs for each value; the other way round, the
    // first success would skip all later writes.
    drained.stored = WriteStored(index, x) || drained.stored;
  });
  if (drained.stored) FinishStoredWrite();
  if (refreshWaiting.exchange(false, std::memory_order_acq_rel)) {
    Envelope.RefreshSnapshot();
    drained.live = true;
  }
  // Live values come after both refreshes, since a refresh copies the stored points over the live
  // records and would wipe them out.
  TakeWaiting(waiting, [this, &drained](std::int32_t index, double x) {
    WriteLive(index, x);
    drained.live = true;
  });
  return drained;
}

void YGraphPointParameterSet::FinishStoredWrite() {
  // While the envelope holds its live records, a stored write leaves them alone, yet the stamp
  // still moves on.
  if ((Envelope.Flags & YEnvelope::SnapshotHeld) == 0) Envelope.RefreshSnapshot();
  Envelope.BumpChangeStamp();
}

void YGraphPointParameterSet::PostParameterChange(bool wait) {
  const auto post = [this] {
    // This post, or the one pending, tells of what waited too.
    changeWaiting.store(false, std::memory_order_relaxed);
    // Without handlers nothing is posted, and a post still pending stands for this change too, so
    // a burst of writes makes one event.
    if (Envelope.OnParameterChange.GetHandlerCount() == 0 || Envelope.OnParameterChange.GetPendingCount() != 0) return;
    YEnvelopeParameterChange record;
    record.envelope = &Envelope;
    Envelope.OnParameterChange.Post(&GlobalEventQueue(), record);
  };
  // What a block or a busy lock kept from posting, the storage step posts.
  if (!PostOutsideBlocks(wait, post)) changeWaiting.store(true, std::memory_order_relaxed);
}

void YGraphPointParameterSet::PostWaitingChange() {
  // A post that fails again sets the flag again, so the change is kept for the next storage step.
  if (changeWaiting.load(std::memory_order_relaxed)) PostParameterChange(YAudioThreadScope::MayWait());
}

void YGraphPointParameterSet::SetPointValue(std::int32_t index, double x) {
  if (IsValid(index)) {
    YTryLocker locker(Envelope.Lock);
    if (locker.IsHeld()) {
      // Older values go first so that x is the one that remains. The post must not wait here: the
      // envelope's lock is held, and this may be the audio thread.
      if (DrainPending().stored) PostParameterChange(false);
      WriteLive(index, x);
    } else {
      Leave(waiting, index, x);
    }
  }
  // Also reached when x was only left waiting; the call that later drains it signals the generator
  // again.
  SignalGeneratorFromHost(Generator);
}

void YGraphPointParameterSet::ApplyPending() {
  const auto any = [](const std::atomic<std::uint64_t>* bits) {
    return (bits[0].load(std::memory_order_acquire) | bits[1].load(std::memory_order_acquire)) != 0;
  };
  // With nothing waiting, a block neither tries the lock nor asks the generator for a table
  // update.
  if (!any(waiting) && !any(waitingStored) && !refreshWaiting.load(std::memory_order_acquire)) return;
  YTryLocker locker(Envelope.Lock);
  // The bits stay set, so the next block or write tries again.
  if (!locker.IsHeld()) return;
  if (DrainPending().stored) PostParameterChange(false);
  SignalGeneratorFromHost(Generator);
}

bool YGraphPointParameterSet::WriteStoredPoint(std::int32_t index, double x) {
  if (!IsValid(index)) return false;
  // Links and multiparameters drive points from blocks too: there nothing waits, and a point the
  // GUI holds is written by the next write that gets the lock or by the block's ApplyPending.
  const bool wait = YAudioThreadScope::MayWait();
  Drained drained;
  bool written = false;
  // What waits is older than x: written first, it never lands on x later.
  const auto write = [&] {
    drained = DrainPending();
    written = WriteStored(index, x);
    if (written) FinishStoredWrite();
  };
  if (wait) {
    YLocker locker(Envelope.Lock);
    write();
  } else {
    YTryLocker locker(Envelope.Lock);
    if (!locker.IsHeld()) {
      Leave(waitingStored, index, x);
      // Counts as written, though the event and the generator's signal follow only when the value
      // is drained.
      return true;
    }
    write();
  }
  // Comes after the locker's scope has ended, so waiting to post does not keep the envelope's
  // lock.
  if (written || drained.stored) PostParameterChange(wait);
  // The live records the table is built from changed.
  if (written || drained.stored || drained.live) SignalGeneratorFromHost(Generator);
  return written;
}

double YGraphPointParameterSet::ReadSnapshot(std::int32_t index) const {
  if (!IsValid(index) || index / kFieldCount >= YEnvelope::SnapshotSize) return 0.0;
  return Read(Envelope.Snapshot[index / kFieldCount], index % kFieldCount);
}

double YGraphPointParameterSet::ReadStoredPoint(std::int32_t index) const {
  if (!IsValid(index)) return 0.0;
  YLocker locker = YLocker::Shared(Envelope.Lock);
  // The count is checked under the lock, as points may be removed until it is held.
  if (index / kFieldCount >= Envelope.GetCount()) return 0.0;
  return Read(Envelope.GetPoint(index / kFieldCount), index % kFieldCount);
}

void YGraphPointParameterSet::RefreshSnapshot() {
  // A MIDI controller syncs the point it set from a block: there the refresh waits with the
  // values, after those the block left before it, for the next holder of the envelope's lock.
  if (!YAudioThreadScope::MayWait()) {
    // Set before ApplyPending, so that the same call makes the refresh when the lock is free.
    refreshWaiting.store(true, std::memory_order_release);
    ApplyPending();
    return;
  }
  YLocker locker(Envelope.Lock);
  Envelope.RefreshSnapshot();
}

YString YGraphPointParameterSet::GetPointName(std::int32_t index) const {
  if (!IsValid(index)) return YString();
  static const char* const kNames[] = {"Point {0} X", "Point {0} Y", "Point {0} curvature", "Point {0} smoothness"};
  // Index 5 is field 1 of the second point: "Point 2 Y".
  return YFormatter(YString::Literal(kNames[index % kFieldCount])).ArgInt(index / kFieldCount + 1).GetResult();
}

YString YGraphPointParameterSet::GetValueText(std::int32_t index) const {
  if (!IsValid(index)) return YString();
  YLocker locker = YLocker::Shared(Envelope.Lock);
  const std::int32_t p = index / kFieldCount;
  if (p >= Envelope.GetCount()) return YString();
  const YControlPoint& point = Envelope.GetPoint(p);
  switch (index % kFieldCount) {
    case 2:
      return PercentToText(point.Curvature);
    case 3:
      return PercentToText(point.SmoothX1);
    default:
      // X and Y show their place in the envelope's range: X = 1 over 0 ... 4 is passed on as 0.25.
      return PercentToText(Read(point, index % kFieldCount));
  }
}

YString YGraphPointParameterSet::FormatNormalized(std::int32_t index, double x) const {
  if (!IsValid(index)) return YString();
  return PercentToText(index % kFieldCount == 2 ? 2.0 * x - 1.0 : x);
}

double YGraphPointParameterSet::ParseText(std::int32_t index, const YString& text) const {
  if (!IsValid(index)) return 0.0;
  const double n = StringToDouble(text);
  // For the curvature, 50 gives 0.75 and -100 gives 0; for the other fields 50 gives 0.5. Nothing
  // is clamped here: 150 gives 1.5, which Write limits to 1.
  return index % kFieldCount == 2 ? n * 0.005 + 0.5 : n * 0.01;
}

void YGraphPointParameterSet::OnEnvelopeChanged(YEnvelopeChange& change) {
  // With no parameters to notify, the live records are brought up to date directly.
  if (parameters.empty()) {
    YLocker locker(Envelope.Lock);
    Envelope.RefreshSnapshot();
    Envelope.BumpChangeStamp();
    return;
  }
  const std::int32_t point = change.pointIndex;
  std::int32_t first = 0;
  std::int32_t end = 0;
  // A negative index covers the existing points, at most 32: ten points give parameters 0 ... 39.
  // Point 3 alone gives 12 ... 15, and a point past the 32nd leaves the range empty.
  if (point < 0) {
    end = kFieldCount * std::min(kMaxPoints, Envelope.GetCount());
  } else if (point < kMaxPoints) {
    first = kFieldCount * point;
    end = first + kFieldCount;
  }
  for (std::int32_t i = first; i < end; ++i) parameters[static_cast<std::size_t>(i)]->SetValueAndNotify(true, false, true);
}
