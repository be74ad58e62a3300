#pragma once

#include "storage/resources/YResourceSourceOpener.h"

// The standard opener: items named "file" (case folded) are read from the file of their "srcpath"
// attribute, else of their required "path" attribute, taken below the base path; the root and
// every other item have no entry. Below a base path the name must be a safe relative path, else
// "Resource library file is corrupt." is raised; with an empty base path it is used as it is.
class YResourceFileOpener : public YResourceSourceOpener {
 public:
  std::unique_ptr<YStream> OpenSource(const YString& basePath, YXMLItem& item) override;
};
