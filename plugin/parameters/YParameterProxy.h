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

  YLockable* Lock = nullptr;

 private:
  // Runs call(target) under the busy flag and the lock; fallback when not forwarded. The
  // operation after the target's (afterwards(result)) still runs under the lock.
  template <class Result, class Call, class Afterwards>
  Result Forward(std::atomic<std::int32_t>& busy, Result fallback, Call call, Afterwards afterwards) const;
  template <class Result, class Call>
  Result Forward(std::atomic<std::int32_t>& busy, Result fallback, Call call) const {
    return Forward(busy, fallback, call, [](Result&) {});
  }

  mutable std::atomic<std::int32_t> Busy{0};
  mutable std::atomic<std::int32_t> TextBusy{0};
};
