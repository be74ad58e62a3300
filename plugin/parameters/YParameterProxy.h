#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/parameters/YParameter.h"

class YLockable;

// A parameter without a value of its own: every call asks GetTarget for the parameter it stands
// for at that moment and forwards to it, holding the lock of the place where targets live. Hosts
// and controls keep a proxy while the targets behind it come and go; a derived class finds the
// target.
//
// Value operations and text operations each have a busy flag: a call that finds its group busy
// (a re-entry from the target or its handlers, or another thread forwarding at this moment) gives
// the neutral answer (0, false, an empty text) at once instead of recursing or waiting.
//
// A thread that runs blocks never waits here: it only tries the lock. When another thread holds
// it (or is forwarding), a set, an apply or a sync waits in the proxy's own slots, and the next
// call that gets the lock, or the owner's block (TakeWaiting), makes it first; reads there answer
// what waits, else the values the proxy saw last. Texts, clamps and ramp resets are no block
// operations and give the neutral answer there. A block posts no change: it marks the proxy for
// its Plugin's timer (PostValueChanged), and a mark without room waits like a set.
//
// A proxy is a YParameter, though it uses none of a parameter's display settings, so that it can
// hold a host row of its own.
class YParameterProxy : public YParameter {
 public:
  YParameterProxy() = default;
  YParameterProxy(const YParameterProxy&) = delete;
  YParameterProxy& operator=(const YParameterProxy&) = delete;

  std::int32_t GetKind() const override { return Continuous; }
  YValue* GetValue() override { return nullptr; }
  // Forwarded, then the proxy's own AppliedEvent fires, also without a target.
  void ApplyNormalized(double x) override;
  // Forwarded; the proxy posts its own change when the target reports one.
  bool SetNormalized(double x) override;
  double GetAppliedNormalized() const override;
  double GetNormalized() const override;
  void SyncApplied() override;
  void ResetRamp() override;
  double GetDefaultNormalized() const override;
  std::int32_t GetStepCount() const override { return 0; }
  void Clamp() override;
  void RefreshAttachment() override;
  void Randomize() override {}
  bool ApplyGainDecibels(double gain) override;
  YStorableObject* GetModulation() override { return nullptr; }
  // Name, whatever the host-name settings.
  YString GetName(bool) const override { return YString(Name); }
  bool HasCustomHostName() const override { return false; }
  YString GetCustomHostName(bool) const override { return YString(); }
  YString GetText() const override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;
  YString GetUnitLabel() const override;
  // A proxy is never stored.
  void Store(const YStoreContext&, bool) override {}

  // The parameter to forward to now; null here.
  virtual YParameterBase* GetTarget() const { return nullptr; }
  virtual YLockable* GetLock() const { return Lock; }
  // True makes the proxy give up at once when the lock is busy, instead of waiting.
  virtual bool ShouldTryLock() const { return false; }

  // The owner's block: makes what waits, when the lock is free; otherwise it waits on.
  void TakeWaiting();
  bool IsWaiting() const { return waiting.load(std::memory_order_acquire) != 0; }

  YLockable* Lock = nullptr;

 protected:
  // A thread that runs blocks left a value waiting (no lock, no allocation here): the owner's
  // block should call TakeWaiting.
  virtual void OnLeftWaiting() {}

 private:
  enum WaitingBits : std::uint32_t {
    WaitingSync = 1u << 0,
    WaitingSet = 1u << 1,
    WaitingApply = 1u << 2,
    // A block's post the owner's marks had no room for.
    WaitingPost = 1u << 3
  };

  // Runs call(target) under the busy flag and the lock, after what waited; fallback when not
  // forwarded, or elsewhere() when a thread that runs blocks finds the proxy busy. The operation
  // after the target's (afterwards(result)) still runs under the lock.
  template <class Result, class Call, class Afterwards, class Elsewhere>
  Result Forward(std::atomic<std::intptr_t>& busy, Result fallback, Call call, Afterwards afterwards,
                 Elsewhere elsewhere) const;
  template <class Result, class Call>
  Result Forward(std::atomic<std::intptr_t>& busy, Result fallback, Call call) const {
    return Forward(busy, fallback, call, [](Result&) {}, [fallback] { return fallback; });
  }
  // Under the lock: what waited, oldest kind first (sync, set, apply), then what the target holds.
  void MakeWaiting(YParameterBase& target) const;
  // The value's change posted, or inside a block marked for the owner's timer, else left waiting.
  void PostChange() const;
  void Keep(const YParameterBase& target) const;
  void Leave(std::uint32_t bit, std::atomic<double>* slot, double x, std::uint32_t superseded) const;
  double WaitingEdited() const;
  double WaitingApplied() const;

  mutable std::atomic<std::intptr_t> Busy{0};
  mutable std::atomic<std::intptr_t> TextBusy{0};
  mutable std::atomic<std::uint32_t> waiting{0};
  mutable std::atomic<double> waitingSet{0.0};
  mutable std::atomic<double> waitingApply{0.0};
  // What the target held after the last forwarded value operation.
  mutable std::atomic<double> keptEdited{0.0};
  mutable std::atomic<double> keptApplied{0.0};
  mutable std::atomic<double> keptDefault{0.0};
};
