#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "gui/controls/standard/YButtonBase.h"
#include "gui/controls/standard/YLinkedFlag.h"

// The push button. It can be switchable (an on/off state it shows, saves and restores), belong to
// a group of buttons that share one integer value (each stands for one value of it), end its
// window with a modal value, be its window's default button (Enter presses it from anywhere in
// the window) and show one of four captions. A button without background ("nobackground") paints
// a translucent highlight instead of the style's face. GUI thread, but for the caption setters.
class YButton : public YButtonBase {
 public:
  // The standard buttons of dialogs.
  enum Kind : std::uint32_t { kOk, kCancel, kClose, kYes, kNo, kProcess };
  // State flags: how the button is pressed, switched and captioned.
  static constexpr std::uint8_t kHasSwitchedCaption = 0x01;
  static constexpr std::uint8_t kPressedByMouse = 0x02;
  static constexpr std::uint8_t kPressedByKey = 0x04;
  static constexpr std::uint8_t kMarked = 0x08;
  static constexpr std::uint8_t kSwitchable = 0x10;
  static constexpr std::uint8_t kClickToggles = 0x20;
  static constexpr std::uint8_t kUnswitchable = 0x40;
  static constexpr std::uint8_t kUseWideCaption = 0x80;
  // Style flags: how it is coloured, and whether it is the default button.
  static constexpr std::uint8_t kColored = 0x01;
  static constexpr std::uint8_t kExplicitColorAlways = 0x02;
  static constexpr std::uint8_t kDefaultButton = 0x04;

  YButton(YControl* parent, const YString& name, const YCaptionRef& caption);
  // With the handler of its action.
  template <class Object, YHandlerOf<YControlEventArgs> Method>
  YButton(YControl* parent, const YString& name, const YCaptionRef& caption, Object* target, Method method)
      : YButton(parent, name, caption) {
    ActionEvent().AddHandler(target, method);
  }
  // A standard button; kinds above kProcess keep an empty caption and no modal value.
  YButton(YControl* parent, const YString& name, std::uint32_t kind);
  ~YButton() override;

  // The action: handlers run later for a modal value of 0, else at once before the window ends.
  template <class Object, YHandlerOf<YControlEventArgs> Method>
  void AddActionHandler(Object* target, Method method) {
    ActionEvent().AddHandler(target, method);
  }

  void ResetState();
  // Bold, and pressed by Enter from anywhere in the window.
  void MakeDefault();
  // In a group the argument plays no part: the button becomes the group's current one, or, when it
  // is already and unswitchable, gives the group its unswitched value.
  void SetSwitched(bool on);
  bool IsOn() const;
  // The group value is the caller's; null takes the button out of its group.
  void SetGroupValue(std::int32_t* value);
  void SetSwitchedValue(std::int32_t value);
  void SetUnswitchedValue(std::int32_t value);
  void SetShowBackground(bool show);
  // Links the switched or alternate state to a byte of the caller (null: the own byte).
  void LinkSwitchedFlag(std::uint8_t* byte) { switched.Link(byte); }
  void LinkAlternateFlag(std::uint8_t* byte) { alternate.Link(byte); }
  void SetAlternate(bool on);

  // Any thread: under the text lock.
  void SetSwitchedCaption(const YCaptionRef& caption);
  void SetAlternateCaption(const YCaptionRef& caption);
  // The wide caption, shown while kUseWideCaption is set and it fits; repaints.
  void SetIcon(const YCaptionRef& caption);
  // The same without the repaint.
  void SetWideCaption(const YCaptionRef& caption);
  void ClearSwitchedCaption();
  YCaptionRef GetWideCaption();

  std::int32_t GetModalValue() const { return modalValue; }
  void SetModalValue(std::int32_t value) { modalValue = value; }
  std::uint8_t GetStateFlags() const {
    return std::uint8_t(stateFlags | (hasSwitchedCaption ? kHasSwitchedCaption : 0));
  }
  void SetStateFlags(std::uint8_t value) {
    stateFlags = std::uint8_t(value & ~kHasSwitchedCaption);
    hasSwitchedCaption = (value & kHasSwitchedCaption) != 0;
  }
  std::uint8_t GetStyleFlags() const { return styleFlags; }
  void SetStyleFlags(std::uint8_t value) { styleFlags = value; }
  void SetColorIndex(std::int32_t index) { colorIndex = index; }
  // Used while set; with kExplicitColorAlways it shows at its own alpha in every state.
  void SetExplicitColor(std::uint32_t color, bool set) {
    explicitColor = color;
    explicitColorSet = set ? 1 : 0;
  }
  // 255 also makes the highlighted flag follow the down state.
  void SetHighlightLevel(std::uint8_t level) { highlightLevel = level; }
  void SetOpacity(std::uint8_t value) { opacity = value; }
  // 0 or more forces the highlighted flag; -1 lets it be.
  void SetForcedHighlight(std::int8_t value) { forcedHighlight = value; }
  std::uint8_t GetSwitchedByte() const { return switched.Get(); }
  std::uint8_t GetAlternateByte() const { return alternate.Get(); }

  // YTextControl.
  void AdjustCaption(YCaptionRef& caption) override;
  // In order: the wide caption when it fits the available size, the alternate one, the switched
  // one, the normal one.
  YCaptionRef GetCaption(YDrawer* drawer, YSize available) override;

  // The button's own operations, in their order.
  virtual void Click(YPoint position);
  // False cancels the pressed look.
  virtual bool OnPress(YPoint position);
  virtual void OnRelease(YPoint position);
  virtual void OnKeyPress(YPoint position);
  virtual void OnKeyRelease(YPoint position);

  // YControl.
  void ReadDefinition(YXMLItem& node) override;
  // A relayout while the button is held cancels the press.
  void UpdatePlacement() override;
  std::uint8_t GetDrawState() const override;
  bool PaintBackground(YDrawer& drawer) override;
  std::int32_t OnUnhandledEvent(YInputEvent* event) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  // Fires HelpExportEvent with the button and the export.
  void ExportSubWindowHelp(YHelpExport& help) override;

  // Fires at once when the help export asks for the windows the button opens: the code that
  // makes such a window exports it there.
  YEventOf<YHelpExportArgs> HelpExportEvent;

 private:
  // Switching steps of a group: the current one switched off when unswitchable, another made
  // current. Nothing without a group value.
  void SwitchInGroup();
  // Without a group: the byte in force becomes the state, repainting when it changes.
  void SetOwnState(bool on);
  void ReplaceCaption(std::unique_ptr<YCaptionRef>& member, const YCaptionRef& caption);

  std::int32_t modalValue = 0;
  // Always hold a reference; replacing one lets the old one go.
  std::unique_ptr<YCaptionRef> switchedCaption = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> alternateCaption = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> wideCaption = std::make_unique<YCaptionRef>();
  YLinkedFlag switched;
  YLinkedFlag alternate;
  std::int32_t* groupValue = nullptr;
  std::int32_t switchedValue = 0;
  std::int32_t unswitchedValue = -1;
  std::int32_t colorIndex = -1;
  std::uint32_t explicitColor = 0x00FFFFFF;
  std::uint8_t explicitColorSet = 0;
  std::uint8_t highlightLevel = 255;
  std::uint8_t opacity = 255;
  std::int8_t forcedHighlight = -1;
  // The state flags but for kHasSwitchedCaption, which the caption setters of any thread write apart.
  std::uint8_t stateFlags = kClickToggles;
  std::atomic<bool> hasSwitchedCaption{false};
  std::uint8_t styleFlags = 0;
  // Set while the action runs at once, so that a handler deleting the button is noticed.
  bool* destroyedDuringAction = nullptr;
};
