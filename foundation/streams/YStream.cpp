#include "foundation/streams/YStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/UTF8Conversion.h"

namespace {

[[noreturn]] void ThrowNotImplemented(const char* message) { throw YException(YString::Literal(message), kErrorNotImplemented); }

// Both generic fallbacks that move data do it in pieces of this size.
constexpr std::int64_t kPieceSize = 1024;

}  // namespace

YStream::~YStream() = default;

YStream* YStream::GetSubstream() { ThrowNotImplemented("Service \"return substream\" is not implemented."); }

void YStream::Write(const void*, std::int64_t) { ThrowNotImplemented("Service \"write to stream\" is not implemented."); }

void YStream::WriteZeros(std::int64_t count) {
  static const std::uint8_t zeros[kPieceSize] = {};
  while (count > 0) {
    const std::int64_t piece = std::min(count, kPieceSize);
    Write(zeros, piece);
    count -= piece;
  }
}

std::int64_t YStream::Read(void*, std::int64_t) { ThrowNotImplemented("Service \"read from stream\" is not implemented."); }

std::int32_t YStream::ReadLine(char* buffer, std::int64_t size) {
  if (size < 0) throw YException("Trying to read a string of negative size.");
  if (size == 0) return 0;
  std::int32_t result = 2;
  std::int64_t stored = 0;
  // One byte of room always stays for the NUL.
  while (size - stored > 1) {
    char byte;
    if (Read(&byte, 1) <= 0) {
      buffer[stored] = 0;
      return result;
    }
    if (byte == '\r') continue;
    if (byte == '\n' || byte == 0) {
      buffer[stored] = 0;
      return 0;
    }
    buffer[stored++] = byte;
    result = 0;
  }
  buffer[stored] = 0;
  return 1;
}

void YStream::WriteString(const YString& text) {
  if (text.IsBorrowed()) {
    Write(text.GetBorrowedText(), text.GetLength());
    return;
  }
  const YBuffer bytes = ConvertToUTF8(text, false);
  Write(bytes.GetData(), bytes.GetSize());
}

void YStream::WriteLine(const YString& text) {
  WriteString(text);
  Write("\r\n", 2);
}

std::int64_t YStream::Seek(std::int64_t offset, std::int32_t origin) {
  std::int64_t distance;
  bool overflow;
  switch (origin) {
    case 0:
      overflow = __builtin_sub_overflow(offset, GetPosition(), &distance);
      break;
    case 1:
      distance = offset;
      overflow = false;
      break;
    case 2:
      overflow = __builtin_add_overflow(offset, GetSize() - GetPosition(), &distance);
      break;
    default:
      ThrowInvalidSeekOrigin();
  }
  // An overflowing distance lies far beyond either end; only its direction matters.
  if (overflow) distance = offset < 0 ? -1 : std::numeric_limits<std::int64_t>::max();
  if (distance < 0) ThrowNotImplemented("Service \"backward seek in a stream\" is not implemented.");
  std::uint8_t scratch[kPieceSize];
  while (distance > 0) {
    const std::int64_t piece = std::min(distance, kPieceSize);
    if (Read(scratch, piece) < piece) break;
    distance -= piece;
  }
  return 0;
}

std::int64_t YStream::GetPosition() { ThrowNotImplemented("Service \"get stream position\" is not implemented."); }

void YStream::Flush() { ThrowNotImplemented("Service \"flush stream\" is not implemented."); }

bool YStream::IsEnd() { ThrowNotImplemented("Service \"end of stream test\" is not implemented."); }

void YStream::Truncate() { ThrowNotImplemented("Service \"truncate stream\" is not implemented."); }

std::int64_t YStream::GetSize() { ThrowNotImplemented("Service \"stream size detection\" is not implemented."); }

bool YStream::IsOpen() { return true; }

void ThrowReadError() { throw YException("Could not read the required data from stream.", kErrorStreamData); }

void ThrowNoMoreData() { throw YException("No more data in source stream.", kErrorStreamData); }

void ThrowNegativeWrite() { throw YException("Trying to write a block of negative size."); }

void ThrowNegativeRead() { throw YException("Trying to read a block of negative size."); }

void ThrowInvalidSeekOrigin() { throw YException("Invalid seek origin.", kErrorInvalidArgument); }
