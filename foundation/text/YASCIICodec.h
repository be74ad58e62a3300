#pragma once

#include "foundation/text/YTextCodec.h"

// One byte per character, each byte the code point of the same value (Latin-1 in effect). Encoding
// keeps units below 256 and folds others to their base letter's low byte, so 'ő' is written 'o';
// Write keeps every unit's low byte as it is.
class YASCIICodec final : public YTextCodec {
 public:
  static const YASCIICodec& Get();

  YString GetName() const override { return "ascii"; }
  YString Decode(const YBuffer& bytes) const override;
  YBuffer Encode(const YString& text, bool terminate) const override;
  bool ReadLine(YTextReader& reader, YString& line) const override;
  void Write(YWriteBuffer& out, const YString& text) const override;
};

// The 8-bit encoder as a plain function; the result owns its bytes.
YBuffer ConvertToEightBit(const YString& text, bool terminate);
