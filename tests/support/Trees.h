#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"

// Values, stored forms and streams for the tests of data trees.

inline YVariant Int32Value(std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  return value;
}

inline YVariant DoubleValue(double number) {
  YVariant value;
  value.SetDouble(number);
  return value;
}

inline YVariant TextValue(const YString& text) {
  YVariant value;
  value.SetString(text);
  return value;
}

// The names of an item's children and of its attributes, in order, for readable comparisons.
inline std::vector<std::string> ChildNames(const YXMLItem& item) {
  std::vector<std::string> names;
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    names.push_back(Printable(child->GetName()));
  }
  return names;
}

inline std::vector<std::string> AttributeNames(const YXMLItem& item) {
  std::vector<std::string> names;
  for (const YXMLAttribute* node = item.GetAttributes().GetFirst(); node != nullptr; node = node->GetNext()) {
    names.push_back(Printable(node->GetName().GetText()));
  }
  return names;
}

// The bytes SaveToStream writes.
inline std::string SavedBytes(const YXMLItem& item, bool compress) {
  YMemoryStream stream;
  item.SaveToStream(stream, compress);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

// A memory stream that owns a copy of the bytes, positioned at the start.
class BytesStream : public YMemoryStream {
 public:
  explicit BytesStream(const std::string& bytes) {
    Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    Seek(0, 0);
  }
};

// The tree the bytes hold, read as a strict load reads them: a damaged text raises.
inline void ParseStrictly(YXMLItem& tree, const std::string& bytes) {
  BytesStream stream(bytes);
  tree.LoadFromStreamChecked(stream);
}
