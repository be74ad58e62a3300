#include "foundation/system/ErrorText.h"

#include "platform/PlatformErrors.h"

YString GetLastErrorText() {
  char text[256];
  if (platform::LastErrorText(text, sizeof text) == 0) return YString("No error description available.");
  return YString::FromLatin1(text);
}
