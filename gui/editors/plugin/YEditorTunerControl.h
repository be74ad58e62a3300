#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"
#include "modulation/tuner/YTunerEngine.h"

class YProductAnalysisSlots;

// The editor's tuner display: the note nearest the played pitch, its octave and the deviation in
// cents, over a bar whose marker leans by that deviation (half a semitone to a side reaches the
// edge); a dash while no pitch is found. It owns the tuner that its analysis slot feeds; the
// processing reaches that tuner only through the product's slot, which the editor empties before
// its controls go. The slot's refresh repaints it. GUI thread.
class YEditorTunerControl : public YControl {
 public:
  // The display options: the single-note view rather than the strings view, and the two bits of
  // the display mode.
  static constexpr std::uint8_t kSingleNoteView = 0x10;
  static constexpr std::uint8_t kDisplayModeMask = 0x03;

  YEditorTunerControl(YControl* parent, const YString& name);
  // However it goes (on its own, replaced, with its editor), the slot that still feeds it lets go
  // of it first, under the slots' lock.
  ~YEditorTunerControl() override;

  YTunerEngine& GetEngine() { return engine; }
  // The slots that hold it, set and cleared by them under their lock; null while in none.
  void SetSlots(YProductAnalysisSlots* holder) { slots = holder; }
  YProductAnalysisSlots* GetSlots() const { return slots; }
  void SetDisplayOptions(std::uint8_t options) { displayOptions = options; }
  std::uint8_t GetDisplayOptions() const { return displayOptions; }

  // What the display shows now: "A4 +12" (cents rounded, "+0" in tune) or "-".
  YString GetShownText();
  // The marker's column across a bar width pixels wide for a deviation in semitones: the middle for
  // 0 and for a value that is no number, the edges from half a semitone on.
  static std::int32_t MarkerColumn(double deviation, std::int32_t width);

  void Paint(YDrawer& drawer) override;

 private:
  // Reads the tuner once per paint: false while no pitch is found; the deviation within half a
  // semitone.
  bool ReadNote(double& deviation, YString& text);
  static YString ShownText(bool found, double deviation, const YString& note);

  YTunerEngine engine;
  YProductAnalysisSlots* slots = nullptr;
  std::uint8_t displayOptions = 0;
};
