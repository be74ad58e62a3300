/*
 * Hands the conversion to the shared UTF-8 routines and adds only the choice between two constant
 * codecs, which differ in how they write.
 */
#include "foundation/text/YUTF8Codec.h"

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/UTF8Sequences.h"

const YUTF8Codec& YUTF8Codec::Get() {
  static constinit const YUTF8Codec codec{false};
  return codec;
}

const YUTF8Codec& YUTF8Codec::GetStrict() {
  static constinit const YUTF8Codec codec{true};
  return codec;
}

// The strict flag plays no part in decoding, so both codecs read alike.
YString YUTF8Codec::Decode(const YBuffer& bytes) const { return DecodeUTF8(bytes.GetData(), bytes.GetSize(), false); }

YBuffer YUTF8Codec::Encode(const YString& text, bool terminate) const { return ConvertToUTF8(text, terminate, strict); }

bool YUTF8Codec::ReadLine(YTextReader& reader, YString& line) const {
  // Keeps a sequence's state between bytes, across refills too, and starts afresh with each line.
  UTF8Decoder decoder;
  return GatherLine(reader, line,
                    [&decoder](YTextReader& source, char16_t* units) { return decoder.Feed(source.NextByte(), units); });
}

void YUTF8Codec::Write(YWriteBuffer& out, const YString& text) const {
  EncodeUTF8(text, strict, [&out](std::uint8_t byte) { out.PutByte(byte); });
}

