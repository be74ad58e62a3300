#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/YArray.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/threads/YCriticalSection.h"

class YParameterLink;
class YParameterOwner;
struct YMultiParameterTargetProxies;

// The base of every object that drives target parameters of its plug-in through a list of owned
// links: multiparameters, modulators, the arpeggiator. ListLock guards the list and the links'
// attachment; it is re-entrant, since the audio thread's update runs inside code that holds it.
class YParameterList : public YTrackedObject {
 public:
  explicit YParameterList(YParameterOwner* plugin);
  YParameterList(const YParameterList&) = delete;
  YParameterList& operator=(const YParameterList&) = delete;
  ~YParameterList() override;

  // Back to a fresh list: here, every link is deleted.
  virtual void Reset() { DeleteAllLinks(); }
  // Under ListLock: every link gets the owner plug-in, and the text lock of its "Value" becomes
  // ListLock.
  virtual void AttachLinks();

  // Under ListLock: every link finds its target's row again by name.
  void ResolveTargets();
  // Under ListLock, unless the list is empty: deletes the links in index order.
  void DeleteAllLinks();
  // Under ListLock; returns the link's index.
  std::int32_t AppendLink(std::unique_ptr<YParameterLink> link);
  std::int32_t GetLinkCount() const { return Links.GetCount(); }
  YParameterLink* GetLink(std::int32_t index) const {
    return index >= 0 && index < Links.GetCount() ? Links.GetItems()[index] : nullptr;
  }

  YParameterOwner* Owner;
  YArray<YParameterLink*, 0> Links;
  // The stand-ins for the first eight targets' "Value", "MaxValue" and "Range", while the list
  // keeps them (ParameterRangesEnabled, or ForceRangeParameters); null otherwise.
  std::unique_ptr<YMultiParameterTargetProxies> RangeParameters;
  bool ParameterRangesEnabled = false;
  // Set while the list's targets must not be driven (its settings are being replaced); the block
  // step skips a suspended list and a load clears the flag.
  bool Suspended = false;
  YCriticalSection ListLock;
};
