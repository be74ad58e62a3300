#pragma once

#include <initializer_list>

#include "storage/tree/YXMLItem.h"

// A control's help entry for the built-in help: its "controlname" and "control" attributes (none
// for a null description) and one "controlitem" child per line, in order.
inline void ExportControlHelp(YXMLItem& node, const char* controlName, const char* description,
                              std::initializer_list<const char*> items) {
  const auto text = [](const char* words) {
    YVariant value;
    value.SetString(YString::Literal(words));
    return value;
  };
  node.SetAttribute("controlname", text(controlName));
  if (description != nullptr) node.SetAttribute("control", text(description));
  for (const char* item : items) node.AddSubItem(YString::Literal("controlitem"))->GetValue() = text(item);
}
