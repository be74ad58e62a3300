/*
 * Owns the lifetime, attachment and storage of a list's links, with ListLock around changes to the
 * list. Loading goes from LoadPreset through StorePresetLinks and StoreLinks to StoreLinkList,
 * taking the processing lock before ListLock; that order must be kept. The two block steps try
 * ListLock instead of waiting for it, and tell the owner when work is left for a later block.
 */
#include "plugin/multiparameters/YParameterList.h"

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YPresetServices.h"
#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

// During construction the call runs this class's own version; an override in a derived list does
// not run here.
YParameterList::YParameterList(YParameterOwner* plugin) : Owner(plugin) { YParameterList::CreateRangeParameters(); }

// Defined here because the header merely declares the link and proxy types, and deleting them
// needs their full definitions.
YParameterList::~YParameterList() = default;

void YParameterList::AttachLinks() {
  YLocker locker(&ListLock);
  for (YParameterLink* link : Links) {
    link->SetPlugin(Owner);
    link->Value.TextLock = &ListLock;
  }
}

void YParameterList::TakeWaitingProxyValues() {
  // The flag is cleared before the values are taken, so a value left waiting meanwhile sets it
  // again and is not lost.
  if (!ProxyValuesWaiting.exchange(false, std::memory_order_acq_rel)) return;
  // Tried here, so that RangeParameters is read under the lock; a busy list waits for the next block.
  const YTryLocker locker(&ListLock);
  if (!locker.IsHeld()) {
    // The exchange above has already cleared the flag, so it must be set again or the waiting
    // values would be forgotten.
    ProxyValuesWaiting.store(true, std::memory_order_release);
    if (Owner != nullptr) Owner->MarkListValuesWaiting();
    return;
  }
  if (RangeParameters == nullptr) return;
  for (auto& target : RangeParameters->Proxies)
    for (YMultiParameterTargetProxy& proxy : target) proxy.TakeWaiting();
}

void YParameterList::PostOwedLinkChanges() {
  const YTryLocker locker(&ListLock);
  if (!locker.IsHeld()) {
    if (Owner != nullptr) Owner->MarkListValuesWaiting();
    return;
  }
  for (YParameterLink* link : Links) link->PostOwedChange();
}

void YParameterList::ResolveTargets() {
  YLocker locker(&ListLock);
  for (YParameterLink* link : Links) link->ResolveTarget();
}

void YParameterList::DeleteAllLinks() {
  if (Links.IsEmpty()) return;
  YLocker locker(&ListLock);
  Links.Clear();
}

std::int32_t YParameterList::AppendLink(std::unique_ptr<YParameterLink> link) {
  YLocker locker(&ListLock);
  const std::int32_t index = Links.Append(link.get());
  // Ownership is given up after Append returns; if Append throws, the unique_ptr still deletes the
  // link.
  link.release();
  return index;
}

void YParameterList::StoreParameters(const YStoreContext& context, bool& enabled) {
  StoreBool(context, "Enabled", enabled, false);
  Store(context);
}

void YParameterList::StoreLinkList(const YStoreContext& context, YOwnedPointerArray<YParameterLink>& links,
                                   const YString& name, bool clearFirst, YParameterOwner* owner, bool withBackups) {
  const auto store = [withBackups](YParameterLink& link, const YStoreContext& child) {
    if (withBackups) {
      link.StoreWithBackup(child);
    } else {
      link.Store(child);
    }
  };
  if (context.IsSaving()) {
    for (YParameterLink* link : links) store(*link, context.WithItem(context.item->AddSubItem(name)));
    return;
  }
  if (clearFirst) links.Clear();
  for (YXMLItem* child = context.item->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(name) != 0) continue;
    auto link = std::make_unique<YParameterLink>(owner);
    // The link is read before it joins the list, so a failure here drops this link and keeps those
    // already appended.
    store(*link, context.WithItem(child));
    links.Append(link.release());
  }
}

void YParameterList::StoreLinks(const YStoreContext& context, bool withBackups) {
  const YString name("Parameter");
  if (context.IsSaving()) {
    StoreLinkList(context, Links, name, false, Owner, withBackups);
    return;
  }
  // Replacing and attaching happen under one hold, so no other thread holding ListLock meets links
  // that are not attached yet. AttachLinks takes the lock again, which its re-entrancy allows.
  YLocker locker(&ListLock);
  StoreLinkList(context, Links, name, true, Owner, withBackups);
  AttachLinks();
}

void YParameterList::StorePresetLinks(const YStoreContext& context) { Store(context); }

bool YParameterList::StorePreset(YXMLItem& item, bool quiet) {
  if (!GetPresetServices().StorePresetHeader(item, quiet)) return false;
  StorePresetLinks(YStoreContext{YStoreContext::kSaving, &item});
  return true;
}

bool YParameterList::LoadPreset(YXMLItem& item) {
  Guarded("LoadPreset", [&] {
    YLocker processing(Owner != nullptr ? Owner->GetProcessingLock() : nullptr);
    if (Owner != nullptr) Owner->ClearParameterReplacementLog();
    StorePresetLinks(YStoreContext{0, &item});
  });
  // Runs after the lambda has ended and released the processing lock, also when the load failed
  // part way.
  if (Owner != nullptr) Owner->ShowParameterReplacementLog();
  return true;
}

YString YParameterList::ReadPresetName(const YXMLItem& item) const { return GetPresetServices().ReadPresetName(item); }
