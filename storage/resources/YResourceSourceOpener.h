#pragma once

#include <memory>

#include "foundation/streams/YStream.h"
#include "foundation/text/YString.h"

class YXMLItem;

// Where the writer of a large resource library gets the bytes of an item's entry.
class YResourceSourceOpener {
 public:
  virtual ~YResourceSourceOpener() = default;
  // The item's source stream, or null when the item has no entry.
  virtual std::unique_ptr<YStream> OpenSource(const YString& basePath, YXMLItem& item) = 0;
};
