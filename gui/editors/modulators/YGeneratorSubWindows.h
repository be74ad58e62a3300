#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"

class YAdvancedSettingsWindow;
class YButton;
class YControl;
class YCustomShapeEditor;
class YHarmonicsGeneratorWindow;
class YSignalGenerator;
class YStepSequenceEditor;
struct YControlEventArgs;
struct YHelpExportArgs;

// The windows a signal generator editor opens over its generator: the custom shape editor, the
// step sequencer, the advanced settings and the harmonics generator. Each is made on the first click
// of its button. A click while the custom shape editor or the step sequencer is shown closes and
// deletes it; the advanced settings and the harmonics generator are hidden and shown again. So at most one of each exists. Every change in one of them runs the
// owner's edit step. Deleting this deletes the windows; one the desktop deleted first is forgotten.
// In the help export (unless it leaves sub-windows out) each button exports a window of its kind
// made for the pictures alone and deleted after, so a window the user has open stays as it is.
// GUI thread only.
class YGeneratorSubWindows : public YTrackedObject {
 public:
  enum Window : std::int32_t { kCustomShape, kStepSequencer, kAdvanced, kHarmonicsGenerator, kWindows };

  YGeneratorSubWindows(YControl& owner, YSignalGenerator& generator, std::function<void()> edited);
  ~YGeneratorSubWindows();
  YGeneratorSubWindows(const YGeneratorSubWindows&) = delete;
  YGeneratorSubWindows& operator=(const YGeneratorSubWindows&) = delete;

  // A panel under the parent whose bottom holds the "Edit" button of the window; the caller gives
  // it its client control.
  YControl* MakeEditPanel(YControl* parent, const YString& name, Window window);
  // The panel "Advanced" whose client is the button "Advanced".
  YControl* MakeAdvancedPanel(YControl* parent);
  // The button "Generator" of the harmonics generator, forgotten when it is deleted. Its panel is
  // made on first need: the maker is called when the button is asked for before it exists.
  YButton* MakeGeneratorButton(YControl* parent);
  void SetGeneratorButtonMaker(std::function<void()> maker) { makeGeneratorButton = std::move(maker); }
  void Toggle(Window window);

  YCustomShapeEditor* GetCustomShapeEditor() const;
  YStepSequenceEditor* GetStepSequencer() const;
  YAdvancedSettingsWindow* GetAdvancedSettings() const;
  YHarmonicsGeneratorWindow* GetHarmonicsGenerator() const;
  YButton* GetEditButton(Window window);

 private:
  YControl* Make(Window window);
  std::int32_t OnEditButton(YControlEventArgs& args);
  std::int32_t OnEditButtonHelp(YHelpExportArgs& args);
  std::int32_t OnWindowChanged(YControlEventArgs& args);
  // A window deleted by the desktop (the module going) is forgotten.
  std::int32_t OnWindowDestroyed(YControlEventArgs& args);
  std::int32_t OnGeneratorButtonDestroyed(YControlEventArgs& args);
  void Close(Window window);

  YControl& owner;
  YSignalGenerator& generator;
  std::function<void()> edited;
  std::function<void()> makeGeneratorButton;
  YButton* editButtons[kWindows] = {};
  // As controls: a window being destroyed is compared as what it still is.
  YControl* windows[kWindows] = {};
};
