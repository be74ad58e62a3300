#include "foundation/streams/YTextWriter.h"

#include "foundation/text/YTextCodec.h"

YTextWriter::YTextWriter(YStream& target, const YTextCodec& codec, std::int32_t capacity)
    : buffer(target, capacity), codec(codec) {
  codec.WriteHeader(target);
}

void YTextWriter::Write(const YString& text) { codec.Write(buffer, text); }

void YTextWriter::WriteLine(const YString& text) { codec.WriteLine(buffer, text); }
