#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "modulation/parameters/YHostRowSink.h"

struct YControlPoint;
struct YEnvelopeChange;
class YEnvelope;
class YGraphPointParameter;
class YParameterOwner;
class YSignalGenerator;

// The first 32 points of one envelope as parameters, so that automation, multiparameters and links
// can move single points: parameter index i is field i mod 4 (X, Y, curvature, smoothness) of
// point i / 4. Values are normalised: X and Y over the envelope's ranges, curvature -1 ... 1 as
// 0 ... 1, smoothness as it is. The set copies no points: it reads and writes the envelope under
// the envelope's lock, and its parameters exist only while the envelope is "Assignable" or the
// "ACM" switch is on.
//
// Threads: SetPointValue (automation), WriteStoredPoint (a link, multiparameter or MIDI controller
// driving the point) and RefreshSnapshot (a MIDI controller's sync) may run on the audio thread.
// There they only try the envelope's lock; when the GUI holds it the value (or the refresh) waits,
// and the next call that gets the lock or ApplyPending (the owner's block) makes it. The change
// event a block causes is posted by the storage step (PostWaitingChange). Everything else runs on
// the GUI thread.
class YGraphPointParameterSet : public YTrackedObject {
 public:
  static constexpr std::int32_t kFieldCount = 4;
  static constexpr std::int32_t kMaxPoints = 32;
  static constexpr std::int32_t kParameterCount = kFieldCount * kMaxPoints;
  // A moved X stays this far from its neighbours.
  static constexpr double kNeighbourGap = 1e-10;

  // A generator, when given, hears of every automated change (its table is rebuilt from the live
  // records).
  YGraphPointParameterSet(YEnvelope& envelope, YSignalGenerator* generator);
  ~YGraphPointParameterSet() override;
  YGraphPointParameterSet(const YGraphPointParameterSet&) = delete;
  YGraphPointParameterSet& operator=(const YGraphPointParameterSet&) = delete;

  // Keeps the plug-in and the group name, follows the envelope's change event, then Update.
  void Bind(YParameterOwner* plugin, const YString& name);
  // Makes the 128 parameters when the envelope is "Assignable" or "ACM" is on, deletes them when
  // neither is. True when parameters exist afterwards or were just deleted.
  bool Update();
  // Marks the envelope as having host parameters and gives each parameter a host row under Name.
  void RegisterForHost(YParameterOwner& plugin);
  void RegisterForHost(const YHostRowSink& add);
  // Whether plugin's modulation sources drive one of the parameters; false unless the set is bound
  // and the envelope "Assignable".
  bool IsReferenced(YParameterOwner& plugin) const;

  // Automation: the field of the point's live record (what the curve is built from), then the
  // generator hears of it. A point beyond the envelope changes nothing.
  void SetPointValue(std::int32_t index, double x);
  // Writes the values that waited for the lock; the audio thread, at the start of a block.
  void ApplyPending();
  // The editor, links and multiparameters: the field of the stored point, after the values that
  // waited for the lock; the live records follow unless the envelope holds them (SnapshotHeld),
  // the stamp moves on, the envelope's parameter-change event is posted and the generator hears
  // of it. False without parameters or for a point beyond the envelope; true for a value left
  // waiting on a thread that ran blocks.
  bool WriteStoredPoint(std::int32_t index, double x);
  // From the live record without a lock; 0 for an invalid index.
  double ReadSnapshot(std::int32_t index) const;
  // From the stored point under the shared lock; 0 for a point beyond the envelope.
  double ReadStoredPoint(std::int32_t index) const;
  // The live records from the stored points, even while the envelope holds them.
  void RefreshSnapshot();
  // "Point 1 X", "Point 1 Y", "Point 1 curvature", "Point 1 smoothness" (points counted from 1);
  // empty without parameters or for an invalid index.
  YString GetPointName(std::int32_t index) const;
  // The stored field as a percentage (curvature -100 % ... 100 %); empty for a missing point.
  YString GetValueText(std::int32_t index) const;
  YString FormatNormalized(std::int32_t index, double x) const;
  // The number typed: percent, for the curvature of -100 ... 100.
  double ParseText(std::int32_t index, const YString& text) const;

  // The storage step: the parameter-change event a block could not post, when one waits.
  void PostWaitingChange();
  // The envelope changed point index (all of them when negative): the parameters tell the host.
  void OnEnvelopeChanged(YEnvelopeChange& change);

  std::int32_t GetParameterCount() const { return static_cast<std::int32_t>(parameters.size()); }
  YGraphPointParameter& GetParameter(std::int32_t index) { return *parameters[static_cast<std::size_t>(index)]; }

  YEnvelope& Envelope;
  YSignalGenerator* Generator;
  YParameterOwner* Plugin = nullptr;
  YString Name;

 private:
  bool IsValid(std::int32_t index) const { return !parameters.empty() && index >= 0 && index < kParameterCount; }
  // Writes field index % 4 of point record p, keeping locked fields and the X order.
  void Write(YControlPoint& point, std::int32_t p, std::int32_t index, double x) const;
  double Read(const YControlPoint& point, std::int32_t field) const;
  // Under the exclusive lock.
  void WriteLive(std::int32_t index, double x);
  bool WriteStored(std::int32_t index, double x);
  void FinishStoredWrite();
  struct Drained {
    bool stored = false;  // a stored point changed
    bool live = false;    // a live record was written
  };
  // Writes what waits, stored points first.
  Drained DrainPending();
  template <class F>
  void TakeWaiting(std::atomic<std::uint64_t>* bits, F&& write);
  // Without the lock: the value waits for the next holder.
  void Leave(std::atomic<std::uint64_t>* bits, std::int32_t index, double x);
  // The envelope's parameter-change event, unless one is pending; without wait only when the
  // global reference lock is free, else the change waits for the next post or PostWaitingChange.
  // Inside a block it always waits for PostWaitingChange.
  void PostParameterChange(bool wait);

  std::vector<std::unique_ptr<YGraphPointParameter>> parameters;
  bool bound = false;
  // One slot per parameter: the value that waits, and a bit per waiting slot for the live record
  // and for the stored point.
  std::atomic<double> pending[kParameterCount] = {};
  std::atomic<std::uint64_t> waiting[2] = {};
  std::atomic<std::uint64_t> waitingStored[2] = {};
  // A change a block left, or whose post found the global reference lock taken.
  std::atomic<bool> changeWaiting{false};
  // A RefreshSnapshot a block could not make.
  std::atomic<bool> refreshWaiting{false};
};

// The set of a generator's envelope: the generator's table follows each automated change.
class YGeneratorGraphPointParameterSet : public YGraphPointParameterSet {
 public:
  YGeneratorGraphPointParameterSet(YEnvelope& envelope, YSignalGenerator& generator)
      : YGraphPointParameterSet(envelope, &generator) {}
};
