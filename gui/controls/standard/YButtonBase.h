#pragma once

#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/standard/YTextControl.h"

// The base of the push-button family: a text control with an empty caption and the family's own
// events. The events live in a block of their own, so a handler that deletes the button returns
// into live events (YControlEvents).
class YButtonBase : public YTextControl {
 public:
  YButtonBase(YControl* parent, const YString& name);
  ~YButtonBase() override;

  // Fired after the button was restored.
  YControlEvent& RestoreEvent() { return buttonEvents->StateRestored; }
  // The family's value notice.
  YControlEvent& ValueEvent() { return buttonEvents->Changed; }

  // Restores the control, then fires the restore event at once.
  void Restore() override;
  // Fires the value event at once with value in the record's x.
  bool NotifyValue(std::int32_t value);

 protected:
  // What a button does when clicked.
  YControlEvent& ActionEvent() { return buttonEvents->Click; }

 private:
  YControlEvents* buttonEvents;
};
