#pragma once

#include "foundation/text/UTF8Conversion.h"
#include "foundation/text/YTextCodec.h"

// UTF-8 without a header. The decoder is forgiving (broken sequences give U+0001, stray bytes are
// skipped, U+FEFF is dropped, overlong forms are accepted); the encoder drops unpaired surrogates
// and writes U+10FE01..U+10FEFF as the single bytes 0x01..0xFF, so a decoded file name holding
// undecodable bytes as those code points reopens exactly.
class YUTF8Codec final : public YTextCodec {
 public:
  static const YUTF8Codec& Get();
  // The codec for markup (XML text): U+10FE01..U+10FEFF are written as their own four bytes like
  // every other code point, so no text can put a byte such as '<' or '"' into the markup, and the
  // decoder gives them back exactly.
  static const YUTF8Codec& GetStrict();

  explicit constexpr YUTF8Codec(bool strict) : strict(strict) {}

  YString GetName() const override { return "utf8"; }
  YString Decode(const YBuffer& bytes) const override;
  YBuffer Encode(const YString& text, bool terminate) const override;
  bool ReadLine(YTextReader& reader, YString& line) const override;
  void Write(YWriteBuffer& out, const YString& text) const override;

 private:
  bool strict;
};
