#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YEvent.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "gui/controls/base/YAttachmentTable.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlEvents.h"

// The description of a button that a control shows in its caption row: attached to the control
// (YControl::AttachObject), it becomes a caption button when the style prepares the caption. The
// style reads it and writes back only the button it made.
class YButtonInfo : public YAttachedObject {
 public:
  // State flags: whether and how the button shows and answers.
  static constexpr std::uint8_t kVisible = 0x01;
  static constexpr std::uint8_t kEnabled = 0x02;
  static constexpr std::uint8_t kPressedByKey = 0x04;
  static constexpr std::uint8_t kNoBackground = 0x08;
  static constexpr std::uint8_t kEnabledWhileRestored = 0x10;
  static constexpr std::uint8_t kSwitchable = 0x20;
  static constexpr std::uint8_t kClickToggles = 0x40;
  static constexpr std::uint8_t kUseWideCaption = 0x80;
  // Style flags: how its caption is sized, spaced and drawn.
  static constexpr std::uint8_t kAutoMinimalSize = 0x01;
  static constexpr std::uint8_t kUpperCase = 0x02;
  static constexpr std::uint8_t kSpacerBefore = 0x04;
  static constexpr std::uint8_t kUnswitchable = 0x08;
  static constexpr std::uint8_t kShowsSwitchedCaption = 0x10;
  static constexpr std::uint8_t kShowsIcon = 0x20;
  static constexpr std::uint8_t kOpaqueCaption = 0x40;

  bool KeepsOwnColor() const override { return ownColor; }
  // Keeps the colour when the description is attached.
  void SetOwnColor(std::uint32_t color) {
    SetColor(color);
    ownColor = true;
  }

  // The switched state in force: the external byte when one was given, else the own one.
  std::uint8_t* GetSwitchedState() { return switchedState; }
  bool IsSwitched() const { return *switchedState != 0; }

  const YCaptionRef& GetCaption() const { return *caption; }
  const YCaptionRef& GetSwitchedCaption() const { return *switchedCaption; }
  const YCaptionRef& GetAlternateCaption() const { return *alternateCaption; }
  const YCaptionRef& GetIconCaption() const { return *iconCaption; }
  void SetCaption(const YCaptionRef& shown) { caption = std::make_unique<YCaptionRef>(shown); }
  void SetSwitchedCaption(const YCaptionRef& shown) { switchedCaption = std::make_unique<YCaptionRef>(shown); }
  void SetAlternateCaption(const YCaptionRef& shown) { alternateCaption = std::make_unique<YCaptionRef>(shown); }
  void SetIconCaption(const YCaptionRef& shown) { iconCaption = std::make_unique<YCaptionRef>(shown); }

  // The byte of the button's alternate state (its alternate caption shows while it is set), or
  // null for the button's own.
  std::uint8_t* alternateState = nullptr;
  YString name;
  YString helpText;
  YAttachmentTable<8> attachments;
  // The caption button made for the description; the style sets and clears it.
  YControl* button = nullptr;
  // Fires when the button is clicked, after its switched state changed; the record's control is
  // the button.
  YEventOf<YControlEventArgs> Used;
  // Fires with every input event the button receives.
  YEventOf<YControlInputArgs> Input;
  // Fires at once while the help export writes the description, with the control it belongs to:
  // the code that makes the window the button opens exports that window there.
  YEventOf<YHelpExportArgs> HelpExport;
  std::int32_t minimalWidth = 0;
  std::int32_t maximalWidth = 0x7fffffff;
  std::uint8_t stateFlags = kVisible | kEnabled | kEnabledWhileRestored | kClickToggles | kUseWideCaption;
  std::uint8_t styleFlags = kAutoMinimalSize;
  std::uint8_t order = 0;
  std::int32_t layoutRatio = 0;

 protected:
  // Descriptions with more fields derive; others come from MakeButtonInfo.
  YButtonInfo() { SetColor(0x808080); }
  void BindSwitchedState(std::uint8_t* state) { switchedState = state != nullptr ? state : &ownSwitched; }

 private:
  friend std::unique_ptr<YButtonInfo> MakeButtonInfo(const YString&, const YCaptionRef&, bool, std::uint8_t*);

  // Captions are shared references, replaced whole.
  std::unique_ptr<YCaptionRef> caption = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> switchedCaption = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> alternateCaption = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> iconCaption = std::make_unique<YCaptionRef>();
  std::uint8_t ownSwitched = 0;
  std::uint8_t* switchedState = &ownSwitched;
  bool ownColor = false;
};

// A description with the standard flags: switchable sets the switchable state flag; the switched
// state lives in the given byte, or in the description when none is given.
std::unique_ptr<YButtonInfo> MakeButtonInfo(const YString& name, const YCaptionRef& caption, bool switchable,
                                            std::uint8_t* switchedState = nullptr);

// The description with the name among those attached to the control, or null.
YButtonInfo* FindButtonInfo(const YControl& control, const YString& name);
