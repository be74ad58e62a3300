/*
 * Fires the changed event synchronously; false is also the guard's fallback when a handler throws.
 */
#include "gui/controls/base/ExecuteOnChange.h"

#include "foundation/system/Guard.h"
#include "gui/controls/base/YControl.h"

bool ExecuteOnChange(YControl& control) {
  return Guarded("ExecuteOnChange", false, [&] {
    YControlEventArgs args;
    args.control = &control;
    return control.Events().Changed.Fire(args);
  });
}
