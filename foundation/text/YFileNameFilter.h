#pragma once

#include "foundation/text/YString.h"

// Decides which file names a listing or a file dialog offers; the file-type filter lists are one
// kind. Folders are never put to it.
class YFileNameFilter {
 public:
  virtual bool Matches(const YString& name) const = 0;

 protected:
  ~YFileNameFilter() = default;
};
