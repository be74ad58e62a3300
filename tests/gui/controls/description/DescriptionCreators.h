#pragma once

// Descriptions from XML text for the tests, and the element creators installed for a scope.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "storage/tree/YXMLItem.h"

// A description from XML text; the reader takes attribute values in double quotes, the tests
// write single ones.
inline std::unique_ptr<YXMLItem> Description(std::string xml) {
  std::replace(xml.begin(), xml.end(), '\'', '"');
  auto tree = std::make_unique<YXMLItem>();
  YMemoryStream stream;
  stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
  tree->ReadXML(stream);
  return tree;
}

// The element creators installed while an object lives.
class InstalledElementCreators {
 public:
  InstalledElementCreators() { GUIElementCreators::Install(); }
  ~InstalledElementCreators() { GUIElementCreators::Uninstall(); }
  InstalledElementCreators(const InstalledElementCreators&) = delete;
  InstalledElementCreators& operator=(const InstalledElementCreators&) = delete;
};
