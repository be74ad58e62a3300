#include "storage/streams/YConsoleStream.h"

#include <cstring>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "platform/PlatformConsole.h"

void YConsoleStream::Write(const void* data, std::int64_t length) {
  if (length < 0) ThrowNegativeWrite();
  platform::ConsoleWrite(data, length);
}

std::int64_t YConsoleStream::Read(void* buffer, std::int64_t length) {
  if (length < 0) ThrowNegativeRead();
  return platform::ConsoleRead(buffer, length);
}

std::int32_t YConsoleStream::ReadLine(char* buffer, std::int64_t size) {
  if (size < 0) throw YException("Trying to read a string of negative size.");
  if (size == 0) return 0;
  if (!platform::ConsoleReadLine(buffer, size)) return 2;
  if (char* cr = std::strrchr(buffer, '\r')) *cr = 0;
  if (char* lf = std::strrchr(buffer, '\n')) *lf = 0;
  return 0;
}

void YConsoleStream::WriteString(const YString& text) {
  const YBuffer bytes = ConvertToUTF8(text, false);
  Write(bytes.GetData(), bytes.GetSize());
}

void YConsoleStream::WriteLine(const YString& text) {
  WriteString(text);
  Write("\n", 1);
}

void YConsoleStream::Flush() { platform::ConsoleFlush(); }
