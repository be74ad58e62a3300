/*
 * Stores an error's context, text and code; the short form delegates with an empty context.
 */
#include "foundation/system/YException.h"

YException::YException(const YString& context, const YString& message, std::int32_t code)
    : context(context), message(message), code(code) {}

YException::YException(const YString& message, std::int32_t code) : YException(YString(), message, code) {}

YException::~YException() = default;
