#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Raises YException (code 0) with the message, {0} and {1} filled in, and a blank and the system's
// text for the last error appended when it has one. Call it right after the failing call.
[[noreturn]] void ThrowFileError(const char* format, const YString& first, const YString& second = YString());
// Raises YException with the code, {0} filled with name and {1} with the system's text for the last
// error (GetLastErrorText): the form of the file stream and mapping messages.
[[noreturn]] void ThrowNamedFileError(const char* format, const YString& name, std::int32_t code);
