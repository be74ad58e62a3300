/*
 * Reads the button's settings from a definition and saves and loads its on/off state. Both ways of
 * switching meet here: with a group value the state goes through SwitchInGroup, without one
 * through the button's own byte. An ungrouped button stores and loads its state only when it is
 * switchable.
 */
#include "foundation/text/YHashedName.h"
#include "gui/controls/standard/YButton.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/EnumerationLists.h"

void YButton::ReadDefinition(YXMLItem& node) {
  YButtonBase::ReadDefinition(node);
  // GetAttribute takes no key and reads what the HasAttribute before it found, so the two must
  // stay together. A missing attribute leaves its bit as it was.
  const auto bit = [&node](const YHashedName& key, std::uint8_t& bits, std::uint8_t mask) {
    if (!node.HasAttribute(key)) return;
    bits = std::uint8_t(node.GetAttribute().AsBool() ? bits | mask : bits & ~mask);
  };
  bit("switchable", stateFlags, kSwitchable);
  bit("unswitchable", stateFlags, kUnswitchable);
  bit("buttoncolored", styleFlags, kColored);
  if (node.HasAttribute("switched")) {
    if (groupValue != nullptr) {
      SwitchInGroup();
    } else {
      SetOwnState(node.GetAttribute().AsBool());
    }
  }
  if (node.HasAttribute("switchedvalue")) SetSwitchedValue(node.GetAttribute().AsInt32());
  if (node.HasAttribute("unswitchedvalue")) SetUnswitchedValue(node.GetAttribute().AsInt32());
  if (node.HasAttribute("modalvalue")) {
    const YString name = node.GetAttribute().AsString();
    // An empty name and any index below 1 end as 0, the value for which the action's handlers run
    // later; an index of 2 is kept as 2.
    const std::int32_t index = name.IsEmpty() ? -1 : EnumerationLists::ModalValueNames.Lookup(name);
    modalValue = index > 0 ? index : 0;
  }
  if (node.HasAttribute("showbackground")) SetShowBackground(node.GetAttribute().AsBool());
}

bool YButton::SaveState(YXMLItem& node) {
  YButtonBase::SaveState(node);
  YVariant value;
  if (groupValue != nullptr) {
    value.SetInt8(IsOn() ? 1 : 0);
    node.SetAttribute("switched", value);
  } else if ((stateFlags & kSwitchable) != 0) {
    value.SetInt8(std::int8_t(switched.Get()));
    node.SetAttribute("switched", value);
  }
  return true;
}

void YButton::LoadState(YXMLItem& node) {
  YButtonBase::LoadState(node);
  const bool stored = node.HasAttribute("switched");
  // A stored 0 changes nothing in a group, since the button stored as on is the one that moves the
  // shared value.
  if (groupValue != nullptr) {
    // A stored "on" makes the button current; one that is current already stays so (switching
    // it again would turn an unswitchable button off).
    if (stored && node.GetAttribute().AsInt32() != 0 && !IsOn()) SwitchInGroup();
  } else if ((stateFlags & kSwitchable) != 0 && stored) {
    SetOwnState(node.GetAttribute().AsInt32() != 0);
  }
}
