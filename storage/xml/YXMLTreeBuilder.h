#pragma once

#include <cstdint>

#include "storage/xml/YXMLHandler.h"

class YXMLItem;

// Builds a tree from what the XML parser reports: the first element names the root, every later
// one becomes the last child of the open element, and the pieces of an element's text join into
// its value with single blanks. Nesting is bounded like every reader of stored trees.
class YXMLTreeBuilder final : public YXMLHandler {
 public:
  explicit YXMLTreeBuilder(YXMLItem& root) : root(root) {}

  bool OnElement(const YString& name, YXMLAttributeList& attributes, bool closing) override;
  bool OnText(const YString& text) override;

  bool HasRootElement() const { return opened; }
  // The root element was closed: the document is whole.
  bool IsComplete() const { return opened && current == nullptr; }

 private:
  YXMLItem& root;
  YXMLItem* current = nullptr;
  std::int32_t depth = 0;
  bool opened = false;
};
