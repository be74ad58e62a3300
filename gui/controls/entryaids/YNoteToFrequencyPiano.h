#pragma once

#include <cstdint>

#include "gui/controls/entryaids/YEntryAid.h"

class YButton;
class YLogarithmicValue;
class YPianoKeyboard;
struct YControlEventArgs;

// The piano under a frequency: a key writes its note's frequency at the "Tuning" pitch (400 to
// 480 Hz for A4, 440 at first), "Octave down" and "Octave up" halve and double what the edit
// holds. The key of the edit's frequency is selected when the aid is built and when its state is
// loaded.
class YNoteToFrequencyPiano : public YEntryAid {
 public:
  // The range is the value's; the piano offers every key.
  YNoteToFrequencyPiano(YControl* content, YEdit* edit, double lowestHertz, double highestHertz);

  // The edit's number, times 1000 when the text says "kHz", limited to 1e-5 .. 20000 Hz; a text
  // that starts with no number reads 0 and is limited too.
  double GetCurrentFrequency() const;
  // The key of a frequency at a tuning: round(ln(f / tuning) * 12 / ln 2 + 69), limited to 0 .. 127.
  static std::int32_t KeyOf(double hertz, double tuning);

  void OnKeySelected(YControlEventArgs& args);
  void OnOctaveButton(YControlEventArgs& args);
  void LoadState(YXMLItem& node) override;

  YPianoKeyboard& GetPiano() const { return *piano; }
  YLogarithmicValue& GetTuning() const { return *tuning; }
  YButton& GetOctaveDown() const { return *octaveDown; }
  YButton& GetOctaveUp() const { return *octaveUp; }

 private:
  void SelectKeyOfEdit();

  // Owned by the "Tuning" knob.
  YLogarithmicValue* tuning = nullptr;
  YPianoKeyboard* piano = nullptr;
  YButton* octaveDown = nullptr;
  YButton* octaveUp = nullptr;
};
