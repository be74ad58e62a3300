#pragma once

#include <cstdint>

#include "gui/controls/entryaids/YEntryAid.h"

class YButton;
class YListValue;
class YSelector;
struct YControlEventArgs;

// The tempo aid under a time in milliseconds: "Sync" writes the length of a note at the tempo of
// the last audio block, "Tap" the mean interval of the user's taps ("500 ms"). Taps more than 2 s
// apart start a new series; taps 9 ms apart or closer count as one.
class YNoteToFrequencyControl : public YEntryAid {
 public:
  YNoteToFrequencyControl(YControl* content, YEdit* edit);

  void OnSyncChanged(YControlEventArgs& args);
  void OnTap(YControlEventArgs& args);

  YListValue& GetSync() const { return *sync; }
  YSelector& GetSelector() const { return *selector; }
  YButton& GetTapButton() const { return *tap; }

 private:
  // Owned by the selector.
  YListValue* sync = nullptr;
  YSelector* selector = nullptr;
  YButton* tap = nullptr;
  // The millisecond clock wraps at 2^32: the series runs on its own 64-bit count of what passed.
  std::uint32_t lastTap = 0;
  std::int64_t sinceFirstTap = 0;
  std::int32_t intervals = 0;
  bool tapped = false;
};
