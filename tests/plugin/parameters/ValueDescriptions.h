#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"
#include "values/YValueEntryAids.h"

// A value element of the GUI language: every attribute a text, as the XML reader gives them.
inline void Describe(YXMLItem& item, std::initializer_list<std::pair<const char*, const char*>> attributes) {
  for (auto [name, text] : attributes) item.SetAttribute(YString::Literal(name), TextValue(YString::Literal(text)));
}

// Records the aids a value asked its entry dialog for, in order.
class RecordingEntryAids : public YValueEntryAids {
 public:
  void AddTempoSyncControl() override { added.push_back("tempo"); }
  void AddNoteKeyboard(double lowest, double highest) override {
    added.push_back("keyboard " + std::to_string(std::lround(lowest)) + ".." + std::to_string(std::lround(highest)));
  }
  void AddNoteChooser() override { added.push_back("notes"); }

  std::vector<std::string> added;
};
