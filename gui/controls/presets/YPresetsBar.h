#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YControl;
class YXMLItem;

// What a preset manager asks of the control whose presets it keeps, besides the control's
// StorePreset and RestorePreset: the caption a stored preset is listed with.
class YPresetNameSource {
 public:
  virtual void ReadPresetName(YXMLItem& node, YCaptionRef& caption) = 0;

 protected:
  ~YPresetNameSource() = default;
};

// The presets of one kind that a control embeds, with the bar that browses them. Destroying it
// takes its bar and buttons away from the control.
class YPresetsBar {
 public:
  virtual ~YPresetsBar() = default;
  // The open preset management window, null while none is.
  virtual YControl* GetManagementWindow() const { return nullptr; }
};

// How a control asks for its presets bar.
struct YPresetsBarRequest {
  // The preset kind, which names the folder of the presets ("ycolor").
  YString kind;
  // The presets-bar options, in the preset manager's order.
  std::int32_t options[4] = {1, 0, 1, 1};
  // With copy and paste buttons.
  bool copyPaste = true;
  // With the button that makes random settings from the existing presets (the manager's
  // randomizer folders), besides the bar's own Random that loads a random preset.
  bool randomSettings = false;
  // Runs after a preset of the kind has been loaded into the control.
  std::function<void()> loaded;
};

// Makes presets bars. The preset manager installs its own; until then the neutral one attaches
// nothing and keeps no presets. GUI thread only.
class YPresetsBarService {
 public:
  virtual std::unique_ptr<YPresetsBar> Attach(YControl& owner, YPresetNameSource& names,
                                              YPresetsBarRequest request) = 0;

 protected:
  ~YPresetsBarService() = default;
};

// The service in use: the installed one, else the neutral one. Null installs the neutral one.
YPresetsBarService& GetPresetsBarService();
void SetPresetsBarService(YPresetsBarService* service);
