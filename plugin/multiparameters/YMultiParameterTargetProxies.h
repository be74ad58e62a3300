#pragma once

#include <cstdint>

#include "plugin/parameters/YParameterProxy.h"

class YParameterList;

// A stand-in for the "Value" (selector 0), "MaxValue" (1) or "Range" (2) parameter of one target
// of a list, found again at every call, so hosts and controls can keep it while targets come and
// go. The proxy calls the lookup while it holds the list's lock. A value a block left waiting for
// that lock is made by the list's next block step (YParameterList::TakeWaitingProxyValues).
class YMultiParameterTargetProxy final : public YParameterProxy {
 public:
  YParameterBase* GetTarget() const override;

  YParameterList* Owner = nullptr;
  std::int32_t TargetNumber = 0;
  std::int32_t Selector = 0;

 protected:
  void OnLeftWaiting() override;
  // The owner hears every apply (YParameterList::OnRangeProxyApplied).
  void OnApplied(YParameterRecord& record) override;
};

// The proxies of the first eight targets' three parameters, in target order.
struct YMultiParameterTargetProxies {
  static constexpr std::int32_t kTargets = 8;

  // Every proxy serves owner under its ListLock.
  explicit YMultiParameterTargetProxies(YParameterList* owner);

  YMultiParameterTargetProxy Proxies[kTargets][3];
};
