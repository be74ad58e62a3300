#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"
#include "modulation/tuner/YTunerEngine.h"

// The editor's tuner display: the note nearest the played pitch, its octave and the deviation in
// cents, over a bar whose marker leans by that deviation (half a semitone to a side reaches the
// edge); a dash while no pitch is found. It owns the tuner that its analysis slot feeds; the
// processing reaches that tuner only through the product's slot, which the editor empties before
// its controls go. The slot's refresh repaints it. GUI thread.
class YEditorTunerControl : public YControl {
 public:
  YEditorTunerControl(YControl* parent, const YString& name);
  // Deleted on its own, not with its editor (which lets go of its sources first): the product's
  // slot that shows it lets go of it too.
  ~YEditorTunerControl() override;

  YTunerEngine& GetEngine() { return engine; }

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
};
