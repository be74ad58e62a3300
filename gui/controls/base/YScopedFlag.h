#pragma once

#include "gui/controls/base/YControl.h"

// A control's flag set for a scope and given its former value back on every path out, an
// exception's too.
class YScopedFlag {
 public:
  YScopedFlag(YControl& control, flags::Bit bit, bool on) : control(control), bit(bit), was(control.HasFlag(bit)) {
    control.SetFlag(bit, on);
  }
  ~YScopedFlag() { control.SetFlag(bit, was); }
  YScopedFlag(const YScopedFlag&) = delete;
  YScopedFlag& operator=(const YScopedFlag&) = delete;

 private:
  YControl& control;
  flags::Bit bit;
  bool was;
};
