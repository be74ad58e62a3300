/*
 * Finds the parameter behind the owner's current row index, answering null for itself so its texts
 * cannot recurse.
 */
#include "plugin/links/YControllerLinkParameter.h"

#include "plugin/parameters/YParameterOwner.h"

YParameterBase* YControllerLinkParameter::GetTextProvider() const {
  if (TextPlugin == nullptr || TargetIndex == nullptr) return nullptr;
  YParameterBase* provider = TextPlugin->GetHostRowParameter(*TargetIndex);
  return provider == this ? nullptr : provider;
}
