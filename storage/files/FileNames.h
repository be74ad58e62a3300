#pragma once

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

// A path in the system's form: UTF-8 bytes, zero-terminated. Units U+10FE01..U+10FEFF go out as
// the single bytes they stand for, so a name that came from a listing reaches the same file. A path
// holding U+0000 cannot be given to the system (it would name a shorter path); it is not valid,
// and Get() gives an empty text.
class SystemPath {
 public:
  explicit SystemPath(const YString& path);
  bool IsValid() const { return valid; }
  const char* Get() const;

 private:
  YBuffer bytes;
  bool valid;
};

// A name as the system gave it: valid UTF-8 is decoded, and every other byte becomes U+10FE00 plus
// the byte, which SystemPath writes back as that byte. The UTF-8 forms of U+10FE01..U+10FEFF
// themselves are taken byte by byte too, so every name survives the round trip exactly.
YString DecodeSystemName(const char* name);
