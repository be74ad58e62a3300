#pragma once

#include "foundation/text/YTextCodec.h"

// UTF-16 in little-endian order with the byte-order mark FF FE. Units pass through unchanged.
class YUTF16Codec final : public YTextCodec {
 public:
  static const YUTF16Codec& Get();

  YString GetName() const override { return "utf16"; }
  YString Decode(const YBuffer& bytes) const override;
  YBuffer Encode(const YString& text, bool terminate) const override;
  // Raises "Invalid UTF8 header." unless the stream starts with FF FE.
  void ReadHeader(YStream& source) const override;
  void WriteHeader(YStream& target) const override;
  bool ReadLine(YTextReader& reader, YString& line) const override;
  void Write(YWriteBuffer& out, const YString& text) const override;
};
