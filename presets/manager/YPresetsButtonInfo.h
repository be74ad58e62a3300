#pragma once

#include "foundation/events/YEvent.h"
#include "gui/controls/base/YButtonInfo.h"

class YPresetManager;

// The record of the Presets button's destroyed event.
struct YPresetsButtonEventArgs : YEventRecord {
  YButtonInfo* button = nullptr;
};

// The presets bar's Presets button: it tells its manager when the window it hangs on destroys it,
// so that the manager never reaches a dead button.
class YPresetsButtonInfo final : public YButtonInfo {
 public:
  YPresetsButtonInfo(YPresetManager& manager, const YString& id, const YCaptionRef& caption)
      : manager(manager) {
    name = id;
    SetCaption(caption);
  }
  ~YPresetsButtonInfo() override {
    YPresetsButtonEventArgs args;
    args.button = this;
    destroyed.ExecuteImmediately(args);
  }

  YPresetManager& GetManager() const { return manager; }

  YEventOf<YPresetsButtonEventArgs> destroyed;

 private:
  YPresetManager& manager;
};
