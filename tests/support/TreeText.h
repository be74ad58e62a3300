#pragma once

#include <string>

#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"

// A tree as one line for table rows: name{attribute=value;...}="value"(child,child).
inline std::string TreeText(const YXMLItem& item) {
  std::string text = Printable(item.GetName());
  if (item.GetAttributeCount() > 0) {
    text += '{';
    for (const YXMLAttribute* attribute = item.GetAttributes().GetFirst(); attribute != nullptr;
         attribute = attribute->GetNext()) {
      if (attribute != item.GetAttributes().GetFirst()) text += ';';
      text += Printable(attribute->GetName().GetText()) + '=' + Printable(attribute->GetValue().AsString());
    }
    text += '}';
  }
  if (item.HasValue()) text += "=\"" + Printable(item.GetValue().AsString()) + '"';
  if (item.GetSubItemCount() > 0) {
    text += '(';
    for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      if (child != item.GetFirstSubItem()) text += ',';
      text += TreeText(*child);
    }
    text += ')';
  }
  return text;
}
