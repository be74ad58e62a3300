#pragma once

// Descriptions from XML text for the tests, and the element creators installed for a scope.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StringPrinting.h"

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

// The text of the exception reading the description into the window raises, or "no exception".
inline std::string DescriptionError(YControl* window, const std::string& xml) {
  try {
    window->ReadDefinition(*Description(xml));
  } catch (const YException& e) {
    return Printable(e.GetMessage());
  }
  return "no exception";
}

// The element creators installed while an object lives.
class InstalledElementCreators {
 public:
  InstalledElementCreators() { GUIElementCreators::Install(); }
  ~InstalledElementCreators() { GUIElementCreators::Uninstall(); }
  InstalledElementCreators(const InstalledElementCreators&) = delete;
  InstalledElementCreators& operator=(const InstalledElementCreators&) = delete;
};
