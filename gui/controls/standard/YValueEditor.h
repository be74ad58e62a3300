#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/controls/standard/YTextControl.h"
#include "gui/controls/standard/YTextEntryService.h"
#include "gui/windows/YInputEvent.h"

class YValue;
class YXMLItem;

// The base of every control that edits a value object (knobs, trackers, switchers, value
// buttons, selectors, XY pads): one value, or a value and a maximum (an interval). It shows the
// value's text as its caption, draws an optional value bar, offers the context menu ("Default
// value", "Help"), the text entry and the value chooser, and keeps the value in the control's
// saved state. The input handling that changes the value is YValueControl's. GUI thread only.
class YValueEditor : public YTextControl {
 public:
  // Editor flags.
  static constexpr std::uint8_t kHorizontalBar = 0x01;
  static constexpr std::uint8_t kOwnsValue = 0x02;
  static constexpr std::uint8_t kOwnsMaximum = 0x04;
  static constexpr std::uint8_t kOffersChooser = 0x08;
  static constexpr std::uint8_t kOffersTextEntry = 0x10;
  static constexpr std::uint8_t kTrackerLayout = 0x20;
  static constexpr std::uint8_t kKeepsOrder = 0x40;
  static constexpr std::uint8_t kMultiColumnChooser = 0x80;
  static constexpr std::uint8_t kDefaultEditorFlags = 0xB9;
  // Caption styling: UpdateCaption sets the caption's opacities and text colour.
  static constexpr std::uint8_t kStylesCaption = 0x01;
  // Context menu commands.
  static constexpr std::int32_t kCommandDefault = ParameterContextMenu::kDefaultValueCommand;
  static constexpr std::int32_t kCommandHelp = ParameterContextMenu::kHelpCommand;

  YValueEditor(YControl* parent, const YString& name, YValue* value, bool ownsValue, YValue* maximum,
               bool ownsMaximum);
  ~YValueEditor() override;

  // Deletes the current value when owned, then edits the given one.
  virtual void SetValue(YValue* newValue, bool owns);
  // A caption that names the edited value; empty here.
  virtual YCaptionRef GetLabelCaption();
  // The name used in prompts: the linked control's caption text, else the label caption's.
  virtual YString GetValueLabel(bool forMaximum);

  YValue* GetValue() const { return value; }
  YValue* GetMaximum() const { return maximum; }
  std::uint8_t GetEditorFlags() const { return editorFlags; }
  void SetEditorFlags(std::uint8_t flags) { editorFlags = flags; }
  void SetEditorFlag(std::uint8_t flag, bool on) { editorFlags = std::uint8_t(on ? editorFlags | flag : editorFlags & ~flag); }
  bool HasEditorFlag(std::uint8_t flag) const { return (editorFlags & flag) != 0; }
  void SetCaptionStyling(std::uint8_t styling) { captionStyling = styling; }
  // 0: no bar; below 0: a bar whose colour's alpha the style metric 36 scales; above 0: its low
  // byte scales it.
  void SetValueBar(std::int16_t bar) { valueBar = bar; }
  std::int16_t GetValueBar() const { return valueBar; }
  void SetValueOpacity(std::uint8_t opacity) { valueOpacity = opacity; }
  // Style metrics for the caption's opacity and for how strongly the value colour tints the
  // caption text; -1 for none.
  void SetOpacityMetric(std::int32_t metric) { opacityMetric = metric; }
  void SetColorMetric(std::int32_t metric) { colorMetric = metric; }
  std::int32_t GetOpacityMetric() const { return opacityMetric; }
  std::int32_t GetColorMetric() const { return colorMetric; }
  YTextEntryDialog* GetTextEntryDialog() const { return textEntry.get(); }

  // Rebuilds the caption from the value; an interval is put in order first (unless kKeepsOrder),
  // which fires the changed event.
  void UpdateCaption();
  // StepBy of the value (or maximum); the changed event fires whenever units is not 0.
  void Step(std::int32_t units, bool forMaximum);
  // The position limited to 0 to 1.
  void SetNormalized(double position, bool forMaximum);
  // The keys of an editor along one line: End and Home to the ends, Left and Down a step down, Up
  // and Right a step up (10 units, 1 with Ctrl). False, doing nothing, for any other key.
  bool StepByKey(const YInputEvent& event, bool forMaximum);
  // A time tap: start, then end on any editor; the time between applies to the value.
  void Tap(bool start, bool forMaximum);
  // The right-button action: reset, or the context menu (see RightClickResetsValue). True when
  // something changed or the menu ran.
  bool ResetOrShowMenu(const YInputEvent* event);
  bool ShowContextMenu();
  // Steps cyclically through the steps of a discrete single value.
  void StepChoice(std::int32_t delta);
  // Opens "Enter new value" (or "Enter new maximum value"); it replaces a dialog still open.
  void EditByText(bool forMaximum);
  // Offers every step of the value to choose from (with kOffersChooser; the grouped window with
  // kMultiColumnChooser); a value of too many steps to list is typed instead.
  virtual void ShowValueChooser();

  // Off (the default): a plain right click opens the context menu and Ctrl + right click resets;
  // on: the other way round.
  static void SetRightClickResetsValue(bool on);
  static bool RightClickResetsValue();
  // Whether a right click with these modifiers resets rather than opening the menu.
  static bool RightClickResets(std::uint8_t modifiers);
  // The shared tap: whether one runs (tests and diagnostics).
  static bool IsTapRunning();

  void ReadDefinition(YXMLItem& node) override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void Paint(YDrawer& drawer) override;
  void Actualise() override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  void ResetSavedState() override;
  std::int16_t GetValueAlpha() const override { return valueBar; }
  bool HasTrackerValueButton() const override { return HasEditorFlag(kTrackerLayout); }

 protected:
  YValue* Target(bool forMaximum) const { return forMaximum ? maximum : value; }
  // Resets the value and the maximum (those present): the changed event, and Actualise when
  // either moved. True when either moved.
  bool ResetBoth();
  // A tap started anywhere, ended on this value or maximum.
  void EndTap(YValue* target);
  static void StartTap();
  // Whole notches of a wheel turn (YInputEvent::WheelNotches).
  static std::int32_t WheelNotches(std::int32_t delta) { return YInputEvent::WheelNotches(delta); }
  // A wheel turn over a tracker or value control: four steps of the value a notch (Step).
  void StepByWheel(std::int32_t delta) { Step(4 * WheelNotches(delta), false); }
  // The scale of the design the control was laid out in (GetDesignScale), else of its window, so
  // drags count in design pixels; 1 for a scale that is not above 0.
  double GetDragScale() const;
  // Puts the pointer back where a drag measures from and returns where it is now: where it went,
  // or where it is when warping is refused. Neither a touch or pen contact (a pointer id above 0)
  // nor a drag another control passed on moves the pointer: that control still tracks it.
  YPoint WarpPointerBack(YPoint back, YPoint at, const YInputEvent& event) {
    return SetCursorPosition(back, at, event.touchSlot > 0 || event.forwarded > 0);
  }

 private:
  void SetOwned(YValue*& slot, std::uint8_t ownFlag, YValue* newValue, bool owns);
  void ApplyCaptionStyling(YCaption& caption);
  void OnTextEntered(bool forMaximum, const YString& text);

  YValue* value;
  YValue* maximum;
  std::uint8_t editorFlags;
  std::uint8_t captionStyling = kStylesCaption;
  std::int16_t valueBar = 0;
  std::uint8_t valueOpacity = 255;
  std::int32_t opacityMetric = -1;
  std::int32_t colorMetric = -1;
  std::unique_ptr<YTextEntryDialog> textEntry;
  bool textEntryForMaximum = false;
};
