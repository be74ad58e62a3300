/*
 * Turns lists of name and value pairs into attributes on tree items, so a test can spell out a
 * stored band with just the attributes it cares about.
 */
#pragma once

#include <utility>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/Trees.h"

// Stored band items for the band tests, built attribute by attribute.
using StoredKey = std::pair<const char*, YVariant>;

inline void SetAttributes(YXMLItem& item, const std::vector<StoredKey>& attributes) {
  for (const StoredKey& attribute : attributes) item.SetAttribute(YString::Literal(attribute.first), attribute.second);
}

// The returned item can take further attributes later.
inline YXMLItem* AddPoint(YXMLItem& list, const std::vector<StoredKey>& attributes) {
  YXMLItem* point = list.AddSubItem("point");
  SetAttributes(*point, attributes);
  return point;
}
