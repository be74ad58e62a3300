#pragma once

class YControl;

// Fires the control's changed event at once with the control, inside the guard: a YException of a
// handler is dropped, anything else reported as "ExecuteOnChange". True when a handler ran.
bool ExecuteOnChange(YControl& control);
