#pragma once

#include <cstdint>

#include "gui/controls/colors/YColorButton.h"

class YColorEditor;

// The colour select button ("colorselectbutton"): a swatch that, when clicked, opens a colour
// editor as the modal window "Select a color". The swatch follows the editor live while it is
// open; "Ok" keeps the edited colour, anything else gives back the colour it had before. It
// posts its change event with every live change and once more when the window ends. GUI thread
// only.
class YColorSelectButton : public YColorButton {
 public:
  using YColorButton::YColorButton;
  ~YColorSelectButton() override;

  // The open editor, null while none is.
  YColorEditor* GetOpenEditor() const { return openEditor; }

  void Click(YPoint position) override;

 private:
  std::int32_t OnEditorChanged(YControlEventArgs& args);
  std::int32_t OnEditorDestroyed(YControlEventArgs& args);

  YColorEditor* openEditor = nullptr;
  // Set while the window is open, so that a button destroyed meanwhile is noticed.
  bool* destroyedWhileOpen = nullptr;
};
