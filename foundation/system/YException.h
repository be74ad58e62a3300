#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YFormatter;

// Error classes carried by every YException; stored files and hosts never see them, but callers
// branch on them (a stream data error is shown differently from a missing file).
enum YErrorCode : std::int32_t {
  kErrorGeneral = 0,
  kErrorNotImplemented = 1,
  kErrorInvalidArgument = 2,
  kErrorStreamData = 0x100,
  kErrorCannotOpen = 0x101,
  kErrorNotInitialized = 0x102,
  kErrorNetwork = 0x200,
  kErrorNetworkReply = 0x201,
  kErrorGDI = 0x300,
};

// The one exception class of the framework. Raised by value, caught by reference.
class YException {
 public:
  YException(const YString& context, const YString& message, std::int32_t code = kErrorGeneral);
  // The formatter's forms are defined with the formatter.
  YException(const YString& context, const YFormatter& message, std::int32_t code = kErrorGeneral);
  // The usual raise: every raise passes an empty context.
  explicit YException(const YString& message, std::int32_t code = kErrorGeneral);
  explicit YException(const YFormatter& message, std::int32_t code = kErrorGeneral);
  YException(const YException&) = default;
  YException& operator=(const YException&) = default;
  virtual ~YException();

  const YString& GetContext() const { return context; }
  const YString& GetMessage() const { return message; }
  std::int32_t GetCode() const { return code; }

 private:
  YString context;
  YString message;
  std::int32_t code;
};
