#pragma once

#include "foundation/text/YString.h"

// The one question that listings and file dialogs ask about a file: is it one the user may pick?
// The file-type filter lists are one kind. Folders are never put to it.
class YFileNameFilter {
 public:
  virtual ~YFileNameFilter() = default;
  virtual bool Matches(const YString& fileName) const = 0;
};
