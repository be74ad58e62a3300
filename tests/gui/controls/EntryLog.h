#pragma once

#include <string>
#include <vector>

#include "foundation/events/YTrackedObject.h"

// What handlers of posted events saw, one entry each; Joined() gives them as "a, b" and starts
// over.
struct EntryLog : YTrackedObject {
  std::string Joined() {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
    entries.clear();
    return text;
  }
  std::vector<std::string> entries;
};
