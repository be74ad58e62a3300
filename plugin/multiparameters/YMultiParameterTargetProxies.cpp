/*
 * Connects each proxy to a parameter of a list's target, looked up by target number and selector
 * at the time of the call, and passes the proxy's events back to the list. The constructor binds
 * the whole table to one owner and its lock.
 */
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"

#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YParameterList.h"
#include "plugin/parameters/YParameterOwner.h"

YParameterBase* YMultiParameterTargetProxy::GetTarget() const {
  if (Owner == nullptr) return nullptr;
  // A missing link or an unknown selector gives null. The address returned lies inside the link,
  // so it must not outlive the lock or the link.
  YParameterLink* link = Owner->GetLink(TargetNumber);
  if (link == nullptr) return nullptr;
  switch (Selector) {
    case 0:
      return &link->Value;
    case 1:
      return &link->MaxValue;
    case 2:
      return &link->Range;
    default:
      return nullptr;
  }
}

void YMultiParameterTargetProxy::OnLeftWaiting() {
  if (Owner == nullptr) return;
  // The list's flag is set before its plugin is told, so a plugin that reacts at once finds the
  // list already marked.
  Owner->ProxyValuesWaiting.store(true, std::memory_order_release);
  if (Owner->Owner != nullptr) Owner->Owner->MarkListValuesWaiting();
}

void YMultiParameterTargetProxy::OnApplied(YParameterRecord& record) {
  if (Owner != nullptr) Owner->OnRangeProxyApplied(record);
}

YMultiParameterTargetProxies::YMultiParameterTargetProxies(YParameterList* owner) {
  for (std::int32_t target = 0; target < kTargets; ++target) {
    for (std::int32_t selector = 0; selector < 3; ++selector) {
      YMultiParameterTargetProxy& proxy = Proxies[target][selector];
      proxy.Owner = owner;
      proxy.TargetNumber = target;
      proxy.Selector = selector;
      proxy.Lock = owner != nullptr ? &owner->ListLock : nullptr;
      // Whose timer posts the changes a block makes here.
      proxy.Plugin = owner != nullptr ? owner->Owner : nullptr;
    }
  }
}
