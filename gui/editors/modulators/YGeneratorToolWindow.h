#pragma once

#include <functional>
#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/controls/presets/YPresetsBar.h"

class YSampleBuffer;
class YSignalGenerator;
struct YStoreContext;

// A window of the signal generator's editor that edits a part of the generator: a top-level window
// of its own under the desktop (inside the owner's tree the owner would cut it), a presets bar of
// its kind, and a sample that the user loads. GUI thread only.
class YGeneratorToolWindow : public YControl, public YPresetNameSource {
 public:
  ~YGeneratorToolWindow() override;

  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;
  // Loading drops the errors of a broken preset and ends in PresetRestored all the same.
  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;

  // Loads a sample into the buffer: true when one was loaded. The file selection window by
  // default; a test puts its own.
  std::function<bool(YControl* parent, YSampleBuffer& buffer)> LoadSample;
  // Tells the user of what failed: an error box by default.
  std::function<void(YControl* parent, const YString& message)> ReportError;

 protected:
  // loadTitle: the file selection window's title.
  YGeneratorToolWindow(YControl& owner, YSignalGenerator& generator, const char* name, const char* caption,
                       const char* loadTitle);
  // The part of the generator the window's presets hold, saved or loaded through the context.
  virtual void StorePart(const YStoreContext& context) = 0;
  // The window shows, renders and tells the settings a preset brought.
  virtual void PresetRestored() = 0;
  // The presets bar, after the window's buttons so that it takes its place beside them.
  void AttachPresets(const char* kind);
  // Every control under the window shows its value again.
  void ActualiseChildren();
  // The presets bar, then the controls: a derived window calls it first in its destructor, while
  // the parts its controls show still live.
  void DeleteTree();

  YSignalGenerator& generator;

 private:
  std::unique_ptr<YPresetsBar> presets;
};
