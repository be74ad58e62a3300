#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"

class YCornerLayout;
class YScrollBar;
class YXMLItem;

// A window onto a larger inner container ("ScrollerContainer") with a horizontal and a vertical
// scroll bar in a corner layout. Scrolling is a placement: a bar change relayouts, and the
// placement moves the inner container's content by the bars' positions. GUI thread only.
class YScrollContainer : public YControl {
 public:
  // Scroll directions.
  static constexpr std::uint8_t kHorizontal = 0x01;
  static constexpr std::uint8_t kVertical = 0x02;

  YScrollContainer(YControl* parent, const YString& name, std::uint8_t scrollDirections, std::int32_t controlType);

  YScrollBar* GetHorizontalBar() const { return horizontalBar; }
  YScrollBar* GetVerticalBar() const { return verticalBar; }
  // Holds the content; its minimal size is the content's.
  YControl* GetInnerContainer() const { return inner; }
  std::uint8_t GetScrollDirections() const { return directions; }
  // The bars show for the new directions at once, so that a measure before the next placement
  // counts them.
  void SetScrollDirections(std::uint8_t scrollDirections);
  // Places the bars along the right and the bottom edge.
  YCornerLayout& GetCornerLayout() const { return *corners; }
  // On: every wheel event goes to the bars; off: only those with Ctrl, Alt or Shift.
  void SetWheelWithoutModifier(bool on) { wheelWithoutModifier = on; }
  bool TakesWheelWithoutModifier() const { return wheelWithoutModifier; }

  // A bar moved: relayout and paint at once.
  std::int32_t OnBarChanged(YControlEventArgs& args);

  // The control attributes, then "hscrollbar" and "vscrollbar" show or hide the bars until the
  // next placement sets them from the directions again.
  void ReadDefinition(YXMLItem& node) override;
  void Actualise() override;
  // The inner container's minimal size along the directions that do not scroll; a scrolling one
  // keeps what the caller passed.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  // Takes the wheel over content that does not want it.
  std::int32_t PreFilterEvent(YControl* child, YInputEvent* event) override;
  std::int32_t OnEvent(YInputEvent* event) override;

 private:
  // The bars' answer to a wheel event the container takes; false for any other event.
  bool OfferWheelToBars(YInputEvent* event);

  std::uint8_t directions;
  YCornerLayout* corners = nullptr;
  YScrollBar* verticalBar = nullptr;
  YScrollBar* horizontalBar = nullptr;
  YControl* inner = nullptr;
  bool wheelWithoutModifier = false;
};
