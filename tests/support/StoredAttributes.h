#pragma once

#include <string>
#include <vector>

#include "plugin/parameters/YParameter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"

// Stores of parameters and values into and out of real trees, for tests.
inline YStoreContext Saving(YXMLItem& item) { return YStoreContext{YStoreContext::kSaving, &item}; }
// Loading a tree whose keys have their current form ("#..."), or their legacy form.
inline YStoreContext Loading(YXMLItem& item) { return YStoreContext{YStoreContext::kCurrentKeyForm, &item}; }
inline YStoreContext LoadingLegacy(YXMLItem& item) { return YStoreContext{0, &item}; }

// "type:text" of an attribute (types as YVariant numbers them), or "(absent)".
inline std::string StoredAttribute(YXMLItem& item, const YString& key) {
  if (!item.HasAttribute(key)) return "(absent)";
  const YVariant& value = item.GetAttribute();
  return std::to_string(value.GetType()) + ":" + Printable(value.AsString());
}

// Every attribute of the item in order, as "key=type:text".
inline std::vector<std::string> StoredAttributes(const YXMLItem& item) {
  std::vector<std::string> out;
  for (const YXMLAttribute* node = item.GetAttributes().GetFirst(); node != nullptr; node = node->GetNext())
    out.push_back(Printable(node->GetName().GetText()) + "=" + std::to_string(node->GetValue().GetType()) + ":" +
                  Printable(node->GetValue().AsString()));
  return out;
}
