#pragma once

#include "storage/resources/YResourceSourceOpener.h"

// The standard opener: items named "file" (case folded) are read from the file of their "srcpath"
// attribute, else of their required "path" attribute, taken below the base path; the root and
// every other item have no entry.
class YResourceFileOpener : public YResourceSourceOpener {
 public:
  std::unique_ptr<YStream> OpenSource(const YString& basePath, YXMLItem& item) override;
};
