#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"

class YDrawer;
class YRepeaterButton;
class YXMLItem;
class YZoomer;

// A row of 128 piano keys (MIDI notes 0 to 127, octaves labelled "C-1" to "C9") on which the user
// picks one key, or marks and unmarks keys in an owner's mark array. Keys that do not fit scroll
// sideways by the wheel, border buttons or a zoomer, and zoom 1 to 16 times. The key rectangles
// are rebuilt by every paint and hit-tested from the last one, so nothing is hit before the first
// paint. GUI thread only.
class YPianoKeyboard : public YControl {
 public:
  // Kinds: keys stretched over the width; border buttons; a zoomer; a zoomer with zoom buttons.
  enum Kind : std::int32_t { kFit = 0, kBorderButtons = 1, kZoomer = 2, kZoomerWithButtons = 3 };
  static constexpr std::int32_t kKeyCount = 128;
  static constexpr std::int32_t kMinimumZoom = 1;
  static constexpr std::int32_t kMaximumZoom = 16;
  // One octave at zoom 1, in design pixels.
  static constexpr std::int32_t kOctaveWidth = 112;

  YPianoKeyboard(YControl* parent, const YString& name, std::int32_t kind);
  ~YPianoKeyboard() override;

  // Without a mark array the selected key shows marked; no event is posted.
  void SelectKey(std::int32_t key, bool scroll);
  // Brings the key's left edge to the middle of the view when it is out of view.
  void ScrollToKey(std::int32_t key);
  // The left edge of the view in unzoomed pixels, clamped.
  void ScrollTo(std::int32_t position);
  void OnZoomIn();
  void OnZoomOut();
  // One byte per key, non-zero marked; owned, it is deleted with the keyboard.
  void SetMarks(std::uint8_t* marks, bool owned);
  void SetScrollToSelectedKey(bool on);
  void SetLabelBase(std::int32_t base) { labelBase = base; }

  std::int32_t GetSelectedKey() const { return selectedKey; }
  std::int32_t GetHoveredKey() const { return hoveredKey; }
  std::int32_t GetZoom() const { return zoom; }
  // The view's left edge; a zoomer's position when there is one.
  std::int32_t GetScrollPosition();
  YZoomer* GetZoomer() const { return zoomer; }
  YRepeaterButton* GetLeftButton() const { return leftButton; }
  YRepeaterButton* GetRightButton() const { return rightButton; }
  // The key rectangles of the last paint; a black key's lower one is empty.
  const std::vector<YRect>& GetUpperRects() const { return upperRects; }
  const std::vector<YRect>& GetLowerRects() const { return lowerRects; }
  // The lowest key whose rectangle of the last paint holds the point, -1 for none.
  std::int32_t HitTest(YPoint point) const;
  // Posted after every left-button press on the keyboard.
  YControlEvent& KeyClickEvent() { return keyClickEvent; }
  // "controlname", "control" and the usage help items.
  void ExportHelp(YXMLItem& node) override;

  // The colours of a key: light for hover and the top of its gradient, dark for the bottom of a
  // white key's lower part.
  static std::uint32_t LightColor(std::uint32_t color);
  static std::uint32_t DarkColor(std::uint32_t color);

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t WantsMouseWheel() override { return 1; }

 private:
  static constexpr std::uint8_t kFitFlag = 0x01;
  static constexpr std::uint8_t kOctaveLabels = 0x02;
  static constexpr std::uint8_t kScrollToSelected = 0x04;
  static constexpr std::uint8_t kZoomerKind = 0x08;
  static constexpr std::uint8_t kOwnsMarks = 0x10;

  bool Has(std::uint8_t flag) const { return (keyboardFlags & flag) != 0; }
  std::int32_t FullWidth() const;
  std::int32_t FrameWidth() const;
  // The zoomer's range for the frame at the current zoom, its position kept.
  void UpdateZoomerRange();
  void ClickAt(YPoint point);
  bool IsMarked(std::int32_t key) const;
  // A repeater button with a standard icon in a side layout of its own; a press scrolls by the
  // border step towards that side.
  YRepeaterButton* AddBorderButton(std::int32_t side, std::int32_t icon);
  std::int32_t OnBorderButton(YControlEventArgs& args);
  std::int32_t ScaleX(std::int32_t length) const;
  std::int32_t ScaleY(std::int32_t length) const;

  std::int32_t hoveredKey = -1;
  YZoomer* zoomer = nullptr;
  YRepeaterButton* leftButton = nullptr;
  YRepeaterButton* rightButton = nullptr;
  // The scaled scroll of one border button press.
  std::int32_t borderStep = 0;
  std::int32_t scrollPosition = 0;
  std::int32_t selectedKey = 0;
  std::int32_t zoom = 1;
  std::vector<YRect> upperRects;
  std::vector<YRect> lowerRects;
  std::uint8_t* marks = nullptr;
  YControlEvents ownEvents;
  YControlEvent keyClickEvent{ownEvents};
  std::uint8_t keyboardFlags = kOctaveLabels;
  std::int32_t labelBase = -1;
  std::int32_t keyCount = kKeyCount;
};
