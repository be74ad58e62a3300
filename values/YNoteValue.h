#pragma once

#include <cstdint>

#include "values/YIntegerValue.h"

// A MIDI note number of the tuner's settings, -1 (off) to 127: "Off", or "69 (A4)". Step i of
// the list is note i - 1, so step 0 is "Off" and the list shows what choosing a step sets.
class YNoteValue : public YIntegerValue<std::int32_t> {
 public:
  Y_VALUE_TYPE_RECORD(YNoteValue)
  // Binds the setting; its value, limited to -1 to 127, is the default.
  explicit YNoteValue(std::int32_t& variable);

  void AddEntryAids(YValueEntryAids& aids) override;

 protected:
  YString TextOf(std::int32_t value) const override;
};
