/*
 * Builds file exceptions from a message pattern and the system's last error text.
 */
#include "storage/files/FileErrors.h"

#include "foundation/system/ErrorText.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "platform/PlatformErrors.h"

void ThrowFileError(const char* format, const YString& first, const YString& second) {
  char reason[256];
  // Read before any formatting, because the string work below may allocate and overwrite the
  // system's last error.
  const std::size_t length = platform::LastErrorText(reason, sizeof reason);
  YString message = StartFormat(YString::Literal(format)).ArgString(first).ArgString(second).GetResult();
  if (length > 0) {
    message.Append(u' ');
    message.Append(YString::FromLatin1(reason));
  }
  throw YException(message);
}

void ThrowNamedFileError(const char* format, const YString& name, std::int32_t code) {
  // Taken first for the same reason, then filled in as {1}.
  const YString error = GetLastErrorText();
  throw YException(StartFormat(YString::Literal(format)).ArgString(name).ArgString(error), code);
}
