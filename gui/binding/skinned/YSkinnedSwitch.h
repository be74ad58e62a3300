#pragma once

#include <cstdint>
#include <vector>

#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/styles/StyleVocabulary.h"

// A skinned knob whose value has a few states chosen by clicks: one frame per state, cycled,
// chosen by position or by click areas, or stepped with the two halves; with one state or none it
// toggles 0 and 1. A rectangle mode paints the states as a row or column of rounded rectangles.
// Presses on transparent pixels (below "minclickalpha") go to the sibling beneath. GUI thread only.
class YSkinnedSwitch : public YSkinnedKnob {
 public:
  static constexpr std::int32_t kPlainToggleLookKind = style::kLookCheckBox;
  static constexpr std::int32_t kPlainChoiceLookKind = style::kLookSwitcher;

  struct ClickArea {
    double value = 0.0;
    YRect rect;
  };

  YSkinnedSwitch(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  // Raises "Could not find required attribute (...)." for an "item" without "value", "pos" or "size".
  void ReadTemplate(YXMLItem& node, YImageRepository& images) override;
  bool PaintBackground(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  // Whether a point relative to the switch is on its image.
  bool HitTest(YPoint point);

  // Fired at once, with the switch, when a click leaves the value above one half.
  YControlEvent& SwitchedOn() { return switchedOn; }
  const std::vector<ClickArea>& GetClickAreas() const { return clickAreas; }
  bool IsRectangleMode() const { return rectangleMode; }

 protected:
  std::int32_t GetPlainLookKind() const override;

 private:
  // -1 when the point is in no click area.
  double ClickAreaValue(YPoint point) const;
  bool ContainsInArea(YPoint point) const { return ClickAreaValue(point) >= 0.0; }
  std::int32_t CurrentIndex() const;
  // Sets the value, runs the change callback and, when asked, fires the switched-on event.
  void Change(double position, bool mayFireSwitchedOn);
  // A press that missed the image goes to the enabled, visible sibling beneath, else the base.
  std::int32_t PassOn(YInputEvent* event, YPoint point);
  std::int32_t OnToggleEvent(YInputEvent* event, YPoint point);
  std::int32_t OnStatesEvent(YInputEvent* event, YPoint point);
  void PaintRectangles(YDrawer& drawer);

  // How rectangle mode paints a state's rectangle: fill 0 draws the outline alone, 255 the fill
  // alone, anything between both with the fill at that alpha.
  struct RectangleLook {
    std::uint32_t color = 0xFFFFFFFF;
    std::uint8_t fill = 1;
    std::uint8_t alpha = 255;
  };

  std::uint8_t minimumClickAlpha = 0;
  std::int32_t spacing = 0;
  bool clickSwitch = true;
  bool arrows = false;
  bool vertical = false;
  bool rectangleMode = false;
  RectangleLook rectangleOff;
  RectangleLook rectangleOn;
  std::int32_t rectangleRadius = 0;
  std::vector<ClickArea> clickAreas;
  YControlEvent switchedOn{Events()};
};
