#pragma once

#include <cstdint>

#include "gui/styles/YControlLooks.h"
#include "gui/styles/YTexturedLooks.h"

class YControl;

// The textured style's painting of the standard controls by look kind: panels, buttons, check
// boxes and radio buttons, scroll bars, trackers, knobs and the value sets. Installed once when
// the GUI module starts. GUI thread only; it keeps nothing between calls.
class YStandardControlLooks : public YControlLooks {
 public:
  bool PaintLook(YTexturedStyle& style, YStyledControl& control, YDrawer& drawer) override;
  void UpdateTextInversion(YTexturedStyle& style, YStyledControl& control) override;
  // A control with a caption look gets its decoration under "CCDE" (none when the table is full);
  // every preparation brings its caption row up to date.
  void PrepareCaption(YTexturedStyle& style, YStyledControl& control) override;
  // The description buttons' holders and links, then the caption panel and the decoration go.
  void ReleaseCaption(YTexturedStyle& style, YStyledControl& control) override;
  YStyledControl* GetCaptionButton(YStyledControl& control, YAttachedObject* object) override;
  std::int32_t GetCaptionRowWidth(const YStyledControl& control) override;
  void MeasureKnobTexts(YTexturedStyle& style, const YStyledControl& control, std::int32_t& width,
                        std::int32_t& height) override;
  // A YTexturedStyleConfiguration for the style, its opener's flag of closing on deactivation
  // cleared; null without an owner control.
  YStyledControl* CreateSettingsPanel(YTexturedStyle& style, YStyledControl* owner) override;

  static void InstallIfNone();
  // The look kind of the nearest ancestor with a panel-like look, the window kind without one.
  static std::int32_t GetNearestContainerKind(const YControl& control);
  // The knob (or rotator) look for the kind of the container the control sits in.
  static YKnobLook& ChooseKnobLook(YTexturedLooks& looks, const YControl& control, bool rotator);

 private:
  static void PaintCheck(YTexturedLooks& looks, YControl& control, YDrawer& drawer, const YRect& rect,
                         std::uint8_t drawState);
  static void PaintScrollBar(YTexturedStyle& style, YControl& control, YDrawer& drawer, const YRect& rect,
                             std::uint8_t drawState);
  static bool PaintTracker(YTexturedStyle& style, YControl& control, YDrawer& drawer, const YRect& rect,
                           std::uint8_t drawState);
  static void PaintGrip(YTexturedLooks& looks, YControl& control, YDrawer& drawer);
};
