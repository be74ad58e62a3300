/*
 * Works in two passes over the plug-in's list: the first clears the links, the second walks
 * outward from each title enable button, down and then up, and links the neighbours until a null
 * entry or another group stops it. Where two walks cross, the later owner stays.
 */
#include "gui/editors/plugin/LockGroups.h"

#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

YString GroupOf(const YMultiParameter& multiParameter) {
  // "Delay#2" gives the group "Delay", and "#2" gives the empty one.
  const std::int32_t hash = multiParameter.Group.Find(YString("#"), 0);
  return hash >= 0 ? multiParameter.Group.Mid(0, hash) : multiParameter.Group;
}

// Whether the walk from an owner of the group goes on over the neighbour.
bool InGroup(const YMultiParameter& neighbour, const YString& group) {
  // A nameless neighbour never ends the walk and gets the owner too, whatever its group.
  return neighbour.Name.IsEmpty() || GroupOf(neighbour).CompareNoCase(group) == 0;
}

}  // namespace

void AssignLockGroups(YParameterOwner& plugin) {
  const std::int32_t count = plugin.GetMultiParameterCount();
  // This needs its own pass: the links set below can lie ahead of i.
  for (std::int32_t i = 0; i < count; ++i)
    if (YMultiParameter* each = plugin.GetMultiParameter(i)) each->GUIEnablingMultiParameter = nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    YMultiParameter* owner = plugin.GetMultiParameter(i);
    if (owner == nullptr || owner->GUIEditorMode != YMultiParameter::kTitleEnableEditorMode) continue;
    const YString group = GroupOf(*owner);
    for (std::int32_t j = i - 1; j >= 0; --j) {
      YMultiParameter* neighbour = plugin.GetMultiParameter(j);
      if (neighbour == nullptr || !InGroup(*neighbour, group)) break;
      neighbour->GUIEnablingMultiParameter = owner;
    }
    for (std::int32_t j = i + 1; j < count; ++j) {
      YMultiParameter* neighbour = plugin.GetMultiParameter(j);
      if (neighbour == nullptr || !InGroup(*neighbour, group)) break;
      neighbour->GUIEnablingMultiParameter = owner;
    }
  }
}
