#pragma once

#include "foundation/text/YString.h"

// The system's text for the calling thread's last error code, as the system gives it;
// "No error description available." when it has none. Call it right after the failing call, before
// anything else can change the code.
YString GetLastErrorText();
