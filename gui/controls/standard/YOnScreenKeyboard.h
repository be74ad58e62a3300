#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/base/YControl.h"

class YAlphaMask;
class YButton;
class YCharacterFilter;
class YLayout;
class YPanel;

// Key buttons that type into a receiving control with the mouse: QWERTY letter rows with a space
// bar, a numeric block, Backspace and Delete, and for multi-line text Tab and Enter. The blocks
// follow the filter's key groups and keys it refuses are disabled. Letters come in lower case but
// at the start of the text and after a sentence's end, read backwards from the caret of a
// receiving edit. Characters reach the receiver's OnEvent as character events, special keys as a
// key down and up. GUI thread only.
class YOnScreenKeyboard : public YControl {
 public:
  // A null filter allows every key.
  YOnScreenKeyboard(YControl* parent, const YString& name, const YCharacterFilter* filter, bool multiLine);
  ~YOnScreenKeyboard() override;

  // Where the creator puts its text field and its buttons.
  YLayout* GetTextFieldLayout() const { return textFieldLayout; }
  YLayout* GetButtonLayout() const { return buttonLayout; }
  // Not owned; null ignores every key. A YEdit's text and caret decide automatic capitals.
  void SetReceivingEdit(YControl* edit) { receiver = edit; }
  YControl* GetReceivingEdit() const { return receiver; }
  void SetAutoCapitals(bool on) { autoCapitals = on; }
  void SetUpperCase(bool on) { upperCase = on; }
  const YAlphaMask& GetEnterIcon() const { return *enterIcon; }
  const YAlphaMask& GetBackspaceIcon() const { return *backspaceIcon; }

  // One row of character keys in the panel's innermost layout, shifted by the margins.
  void AddButtonLine(YControl* panel, const char* keys, const YCharacterFilter* filter, std::int32_t leftMargin,
                     std::int32_t rightMargin);
  // The key of a button of this keyboard, 0 for another control.
  std::int32_t GetKeyValue(const YControl* button) const;
  // The character a letter key types now.
  char16_t CharacterFor(std::int32_t key) const;

  std::int32_t OnCharacterKey(YControlEventArgs& args);
  std::int32_t OnSpecialKey(YControlEventArgs& args);

 private:
  struct Key {
    const YControl* button;
    std::int32_t value;
  };
  YButton* AddKey(YControl* parent, const YString& name, const YCaptionRef& caption, std::int32_t value, bool special);
  void AddSpacer(YLayout* row);
  YInputEvent MakeEvent(std::int32_t type) const;

  bool autoCapitals = true;
  bool upperCase = false;
  std::shared_ptr<YAlphaMask> enterIcon;
  std::shared_ptr<YAlphaMask> backspaceIcon;
  YLayout* textFieldLayout = nullptr;
  YLayout* buttonLayout = nullptr;
  YControl* receiver = nullptr;
  std::vector<Key> keys;
};
