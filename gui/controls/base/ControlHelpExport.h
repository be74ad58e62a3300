#pragma once

#include <initializer_list>

#include "storage/tree/YXMLItem.h"

namespace control_help {

inline YVariant Text(const char* words) {
  YVariant value;
  value.SetString(YString::Literal(words));
  return value;
}

}  // namespace control_help

// One "controlitem" line of a control's help entry.
inline void AddControlHelpItem(YXMLItem& node, const char* line) {
  node.AddSubItem(YString::Literal("controlitem"))->GetValue() = control_help::Text(line);
}

// The "controlname" and "control" attributes of a control's help entry (no "control" for a null
// description).
inline void SetControlHelpNames(YXMLItem& node, const char* controlName, const char* description) {
  node.SetAttribute("controlname", control_help::Text(controlName));
  if (description != nullptr) node.SetAttribute("control", control_help::Text(description));
}

// A control's help entry for the built-in help: its names and one "controlitem" child per line,
// in order.
inline void ExportControlHelp(YXMLItem& node, const char* controlName, const char* description,
                              std::initializer_list<const char*> items) {
  SetControlHelpNames(node, controlName, description);
  for (const char* item : items) AddControlHelpItem(node, item);
}

// The entry's "controlitem" lines as paragraphs of help mark-up, in order: how a help text tells
// how its control is used.
inline YString ControlHelpItemList(const YXMLItem& node) {
  YString list;
  for (const YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (!(child->GetName() == YString::Literal("controlitem"))) continue;
    list.Append(YString::Literal("<p>"));
    list.Append(child->GetValue().AsString());
  }
  return list;
}
