#pragma once

#include <cstdint>

#include "gui/drawing/drawer/YDrawer.h"

class YAttachedObject;
class YTexturedStyle;
class YStyledControl;

// The textured style's painting of the concrete controls: it needs to know check boxes, scroll
// bars, trackers and knobs, which live above the styles, so the controls install it when the GUI
// module starts. Without it the style paints nothing and leaves the text flags alone. GUI thread
// only.
class YControlLooks {
 public:
  // True when the caller is still to paint the control's content.
  virtual bool PaintLook(YTexturedStyle& style, YStyledControl& control, YDrawer& drawer) = 0;
  virtual void UpdateTextInversion(YTexturedStyle& style, YStyledControl& control) = 0;
  // The caption decoration: made or brought up to date, and removed.
  virtual void PrepareCaption(YTexturedStyle&, YStyledControl&) {}
  virtual void ReleaseCaption(YTexturedStyle&, YStyledControl&) {}
  virtual YStyledControl* GetCaptionButton(YStyledControl&, YAttachedObject*) { return nullptr; }
  // The least width of the control's caption row, 0 without one.
  virtual std::int32_t GetCaptionRowWidth(const YStyledControl&) { return 0; }
  // Widens the size to the knob's label and value texts.
  virtual void MeasureKnobTexts(YTexturedStyle&, const YStyledControl&, std::int32_t&, std::int32_t&) {}
  // The style's configuration window for the windows of the owner's GUI context, null without one.
  virtual YStyledControl* CreateSettingsPanel(YTexturedStyle&, YStyledControl*) { return nullptr; }

  // The installed looks, null while none is.
  static YControlLooks* Get();
  static void Install(YControlLooks* looks);

 protected:
  ~YControlLooks() = default;
};
