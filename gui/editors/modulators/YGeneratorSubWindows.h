#pragma once

#include <cstdint>
#include <functional>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"

class YButton;
class YControl;
class YCustomShapeEditor;
class YSignalGenerator;
class YStepSequenceEditor;
struct YControlEventArgs;

// The windows a signal generator editor opens over its generator: the custom shape editor and the
// step sequencer. Each is made on the first click of its "Edit" button, and a click while it is
// shown closes and deletes it; so at most one of each exists. Every change in one of them runs the
// owner's edit step. Deleting this deletes the windows; one the desktop deleted first is forgotten.
// GUI thread only.
class YGeneratorSubWindows : public YTrackedObject {
 public:
  enum Window : std::int32_t { kCustomShape, kStepSequencer, kWindows };

  YGeneratorSubWindows(YControl& owner, YSignalGenerator& generator, std::function<void()> edited);
  ~YGeneratorSubWindows();
  YGeneratorSubWindows(const YGeneratorSubWindows&) = delete;
  YGeneratorSubWindows& operator=(const YGeneratorSubWindows&) = delete;

  // A panel under the parent whose bottom holds the "Edit" button of the window; the caller gives
  // it its client control.
  YControl* MakeEditPanel(YControl* parent, const YString& name, Window window);
  void Toggle(Window window);

  YCustomShapeEditor* GetCustomShapeEditor() const;
  YStepSequenceEditor* GetStepSequencer() const;
  YButton* GetEditButton(Window window) const { return editButtons[window]; }

 private:
  std::int32_t OnEditButton(YControlEventArgs& args);
  std::int32_t OnWindowChanged(YControlEventArgs& args);
  // A window deleted by the desktop (the module going) is forgotten.
  std::int32_t OnWindowDestroyed(YControlEventArgs& args);
  void Close(Window window);

  YControl& owner;
  YSignalGenerator& generator;
  std::function<void()> edited;
  YButton* editButtons[kWindows] = {};
  // As controls: a window being destroyed is compared as what it still is.
  YControl* windows[kWindows] = {};
};
