#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"

class YParameterLink;
class YParameterOwner;
struct YParameterRecord;
class YXMLItem;
struct YStoreContext;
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
  // Keeps RangeParameters while ParameterRangesEnabled or ForceRangeParameters is on, named
  // "Parameter <n> Value", "MaxValue" and "Range", and drops it otherwise; true when the block
  // was made or dropped. Hosts that keep rows of the proxies must rebuild their table afterwards.
  virtual bool CreateRangeParameters();
  // A range proxy of the list was applied, on the thread that applied it; nothing by default.
  virtual void OnRangeProxyApplied(YParameterRecord&) {}
  // Keeps ParameterRangesEnabled only while the plug-in at the top of the chain modulates one of
  // the range proxies: the switch is cleared, and set again at the first proxy it names targeted.
  // Nothing changes for a list without the switch or the proxies.
  virtual void PruneOptionalParameters();
  // Under ListLock: every link gets the owner plug-in, and the text lock of its "Value" becomes
  // ListLock.
  virtual void AttachLinks();

  // Under ListLock: every link finds its target's row again by name.
  void ResolveTargets();
  // Under ListLock, unless the list is empty (then no lock is taken): deletes the links in index
  // order and frees the array. A lock that cannot be had raises "Could not acquire lock." and
  // deletes nothing.
  void DeleteAllLinks();
  // The list's switch under "Enabled" (written only when on), then Store.
  void StoreParameters(const YStoreContext& context, bool& enabled);
  // The links as "Parameter" children, each with its "ValueBackup". Saving takes no lock; a load
  // replaces every link under ListLock (the caller holds the processing lock first, if any) and
  // attaches the new ones. Failures of the tree pass to the caller.
  void Store(const YStoreContext& context) { StoreLinks(context, true); }
  // The two-way store of links as children that all bear one name (compared without case on
  // load), each link with its "ValueBackup" when withBackups. A load, after deleting the links
  // when clearFirst, appends one link of owner per child. Takes no lock.
  static void StoreLinkList(const YStoreContext& context, YOwnedPointerArray<YParameterLink>& links,
                            const YString& name, bool clearFirst, YParameterOwner* owner, bool withBackups);
  // A preset of the list's links: the preset services' header, then the links. False when the
  // header was declined.
  bool StorePreset(YXMLItem& item, bool quiet);
  // Replaces the links from a preset under the owner's processing lock, so no block runs on a
  // half-loaded list; a failure stops at the guard and keeps what was read before it. Afterwards
  // the owner shows the names it replaced.
  bool LoadPreset(YXMLItem& item);
  YString ReadPresetName(const YXMLItem& item) const;
  // Under ListLock; returns the link's index.
  std::int32_t AppendLink(std::unique_ptr<YParameterLink> link);
  std::int32_t GetLinkCount() const { return Links.GetCount(); }
  // A block's step (audio thread): the values blocks left waiting in the range proxies while
  // another thread held ListLock, made now when ListLock is free; otherwise they wait on.
  void TakeWaitingProxyValues();
  // A block's step (audio thread): the changes its links' sends owe (YParameterLink::Send), made
  // now when ListLock is free; otherwise they wait for a later block.
  void PostOwedLinkChanges();
  YParameterLink* GetLink(std::int32_t index) const {
    return index >= 0 && index < Links.GetCount() ? Links.GetItems()[index] : nullptr;
  }

  YParameterOwner* Owner;
  YOwnedPointerArray<YParameterLink> Links;
  // The stand-ins for the first eight targets' "Value", "MaxValue" and "Range", while the list
  // keeps them (ParameterRangesEnabled, or ForceRangeParameters); null otherwise. Declared after
  // Links, so the proxies, which reach the links, go first.
  std::unique_ptr<YMultiParameterTargetProxies> RangeParameters;
  bool ParameterRangesEnabled = false;
  // Set by a range proxy that left a value waiting; cleared by TakeWaitingProxyValues.
  std::atomic<bool> ProxyValuesWaiting{false};
  // Set while the list's targets must not be driven (its settings are being replaced); the block
  // step skips a suspended list and a load clears the flag.
  bool Suspended = false;
  YCriticalSection ListLock;

 protected:
  // What a preset holds of the list: here the links (Store).
  virtual void StorePresetLinks(const YStoreContext& context);
  // Store, with or without the links' backups.
  void StoreLinks(const YStoreContext& context, bool withBackups);
};
