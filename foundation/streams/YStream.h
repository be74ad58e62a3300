#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The one byte-stream interface. An implementation overrides what it can do; every other operation
// either works generically on top of the others or raises a YException with code 1 that names the
// missing service, so callers may try an optional operation and catch (a loader that cannot learn
// the position starts from 0). The slot order is part of the contract with derived streams.
class YStream {
 public:
  virtual ~YStream();
  // The stream this one wraps (compressing and window streams).
  virtual YStream* GetSubstream();
  virtual void Write(const void* data, std::int64_t length);
  virtual void WriteZeros(std::int64_t count);
  // The number of bytes read; 0 at the end of the data.
  virtual std::int64_t Read(void* buffer, std::int64_t length);
  // Reads one line of 8-bit text into buffer (size bytes with the terminating NUL): 0 when the whole
  // line and its terminator were read, 1 when the buffer filled first (the rest follows in the next
  // call), 2 when the data ended before any byte of this call.
  virtual std::int32_t ReadLine(char* buffer, std::int64_t size);
  // Borrowed 8-bit texts are written byte for byte, UTF-16 texts as UTF-8; no terminator.
  virtual void WriteString(const YString& text);
  // As WriteString, then CR LF.
  virtual void WriteLine(const YString& text);
  // Origin 0 counts from the start, 1 from the current position, 2 from the end. Only some streams
  // return the new position; callers that need it ask GetPosition.
  virtual std::int64_t Seek(std::int64_t offset, std::int32_t origin);
  virtual std::int64_t GetPosition();
  virtual void Flush();
  virtual bool IsEnd();
  // Cuts the stream at the current position.
  virtual void Truncate();
  virtual std::int64_t GetSize();
  virtual bool IsOpen();
};

// "Could not read the required data from stream." (code 0x100): for readers of fixed-size records
// when Read comes back short.
[[noreturn]] void ThrowReadError();
// "No more data in source stream." (code 0x100): the text readers need characters and the source is
// exhausted.
[[noreturn]] void ThrowNoMoreData();
// The misuse messages every stream shares (code 0).
[[noreturn]] void ThrowNegativeWrite();
[[noreturn]] void ThrowNegativeRead();
[[noreturn]] void ThrowInvalidSeekOrigin();
