/*
 * Reads lines from standard input byte by byte and writes text to standard output as UTF-8, all
 * through the file stream's Read and Write.
 */
#include "storage/streams/YConsoleStream.h"

#include <cstring>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "platform/PlatformFileHandles.h"

YConsoleStream::YConsoleStream() : YFileStream(platform::GetStandardInput(), platform::GetStandardOutput()) {}

std::int32_t YConsoleStream::ReadLine(char* buffer, std::int64_t size) {
  if (size < 0) throw YException("Trying to read a string of negative size.");
  if (size == 0) return 0;
  // Line input: at most size - 1 bytes, up to and including the LF.
  std::int64_t stored = 0;
  // One byte is kept for the terminator; the rest of a longer line stays in the input for the next
  // call.
  while (stored < size - 1) {
    if (Read(buffer + stored, 1) != 1) break;
    if (buffer[stored++] == '\n') break;
  }
  buffer[stored] = 0;
  if (stored == 0) return 2;
  // An empty line has stored its LF by now, so it gives 0 and an empty string.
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
