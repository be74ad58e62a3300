#include "foundation/system/YException.h"

#include "foundation/text/YFormatter.h"

YException::YException(const YString& context, const YString& message, std::int32_t code)
    : context(context), message(message), code(code) {}

YException::YException(const YString& context, const YFormatter& message, std::int32_t code)
    : YException(context, message.GetResult(), code) {}

YException::YException(const YString& message, std::int32_t code) : YException(YString(), message, code) {}

YException::YException(const YFormatter& message, std::int32_t code) : YException(YString(), message, code) {}

YException::~YException() = default;
