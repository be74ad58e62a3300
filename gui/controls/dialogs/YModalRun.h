#pragma once

#include <cstdint>

#include "gui/windows/YWindows.h"

class YControl;

// The busy cursor is off while a dialog runs modally: the scope keeps the window manager's cursor
// override, switches it off and puts it back on every way out, refreshing the foreground window's
// cursor both times. GUI thread only.
class YBusyCursorSuspension {
 public:
  explicit YBusyCursorSuspension(const void* owner);
  ~YBusyCursorSuspension();
  YBusyCursorSuspension(const YBusyCursorSuspension&) = delete;
  YBusyCursorSuspension& operator=(const YBusyCursorSuspension&) = delete;

 private:
  YBusyCursorSaver saver;
  bool suspended = false;
};

// Shows the dialog modally with the busy cursor suspended; the modal result (2 when the dialog
// cannot be shown modally).
std::int32_t RunModal(YControl& dialog);
