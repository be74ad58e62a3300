#include "plugin/multiparameters/YParameterList.h"

#include "foundation/threads/YLocker.h"
#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"

YParameterList::YParameterList(YParameterOwner* plugin) : Owner(plugin) { YParameterList::CreateRangeParameters(); }

YParameterList::~YParameterList() = default;

void YParameterList::AttachLinks() {
  YLocker locker(&ListLock);
  for (YParameterLink* link : Links) {
    link->SetPlugin(Owner);
    link->Value.TextLock = &ListLock;
  }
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
  link.release();
  return index;
}
