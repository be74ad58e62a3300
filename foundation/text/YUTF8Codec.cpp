#include "foundation/text/YUTF8Codec.h"

#include <new>

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/UTF8Sequences.h"

namespace {

// The decoder's state between bytes, so a sequence may span buffer refills.
struct UTF8Decoder {
  std::uint32_t value = 0;
  std::int32_t pending = 0;  // continuation bytes still expected
  bool dropByteOrderMark = true;

  bool InSequence() const { return pending > 0; }

  // Takes one byte; stores the units it completes and returns their number (0 to 2).
  std::int32_t Feed(std::uint8_t byte, char16_t* units) {
    if (pending > 0) {
      if ((byte & 0xC0) != 0x80) {
        // The breaking byte is consumed with the broken sequence.
        pending = 0;
        units[0] = 1;
        return 1;
      }
      value = (value << 6) | (byte & 0x3Fu);
      return --pending > 0 ? 0 : Complete(units);
    }
    if (byte < 0x80) {
      units[0] = byte;
      return 1;
    }
    if (byte >= 0xC0 && byte <= 0xDF) {
      Start(byte & 0x1Fu, 1);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      Start(byte & 0x0Fu, 2);
    } else if (byte >= 0xF0 && byte <= 0xF7) {
      Start(byte & 0x07u, 3);
    }
    // Stray continuation bytes and 0xF8..0xFF are skipped.
    return 0;
  }

 private:
  void Start(std::uint32_t bits, std::int32_t continuations) {
    value = bits;
    pending = continuations;
  }

  std::int32_t Complete(char16_t* units) const {
    if (value == 0xFEFF && dropByteOrderMark) return 0;
    // Leads 0xF5..0xF7 give values above U+10FFFF, whose first unit lies past the high surrogates.
    return PutUTF16(value, units);
  }
};

// Every unit of the text through put(byte). Outside the strict form U+10FE01..U+10FEFF stand for
// the single bytes 0x01..0xFF.
template <class Put>
void EncodeUTF8(const YString& text, bool strict, Put put) {
  ForEachCodePoint(text, UnpairedSurrogate::Drop, [strict, &put](std::uint32_t codePoint) {
    if (!strict && codePoint >= 0x10FE01 && codePoint <= 0x10FEFF) {
      put(static_cast<std::uint8_t>(codePoint - 0x10FE00));
    } else {
      PutUTF8(codePoint, put);
    }
  });
}

YBuffer EncodeToBuffer(const YString& text, bool terminate, bool strict) {
  // Three bytes per unit cover every case (a pair is two units for four bytes), plus a terminator.
  YBuffer bytes;
  bytes.SetSize(3 * static_cast<std::int64_t>(text.GetLength()) + 1);
  std::uint8_t* out = bytes.GetData();
  std::int64_t written = 0;
  EncodeUTF8(text, strict, [out, &written](std::uint8_t byte) { out[written++] = byte; });
  if (terminate) out[written++] = 0;
  bytes.SetSize(written);
  return bytes;
}

}  // namespace

YString DecodeUTF8(const std::uint8_t* data, std::int64_t size, bool exact) {
  // Every byte gives at most one unit: a pair takes four bytes, U+0001 at least two.
  YString text;
  if (size <= 0) return text;
  if (size > YString::kMaxLength) throw std::bad_alloc();
  text.Resize(static_cast<std::int32_t>(size));
  char16_t* out = text.GetWritableUnits();
  std::int32_t length = 0;
  UTF8Decoder decoder;
  decoder.dropByteOrderMark = !exact;
  for (std::int64_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte < 0x80 && !decoder.InSequence()) {
      if (byte == 0 && !exact) break;
      out[length++] = byte;
      continue;
    }
    length += decoder.Feed(byte, out + length);
  }
  // A sequence cut off by the end of the data is dropped.
  text.SetLength(length);
  return text;
}

bool IsValidUTF8(const std::uint8_t* data, std::int64_t size) {
  std::uint32_t codePoint;
  for (std::int64_t i = 0; i < size;) {
    const std::int32_t length = ReadStrictUTF8(data + i, size - i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

const YUTF8Codec& YUTF8Codec::Get() {
  static constinit const YUTF8Codec codec{false};
  return codec;
}

const YUTF8Codec& YUTF8Codec::GetStrict() {
  static constinit const YUTF8Codec codec{true};
  return codec;
}

YString YUTF8Codec::Decode(const YBuffer& bytes) const { return DecodeUTF8(bytes.GetData(), bytes.GetSize(), false); }

YBuffer YUTF8Codec::Encode(const YString& text, bool terminate) const { return EncodeToBuffer(text, terminate, strict); }

bool YUTF8Codec::ReadLine(YTextReader& reader, YString& line) const {
  UTF8Decoder decoder;
  return GatherLine(reader, line,
                    [&decoder](YTextReader& source, char16_t* units) { return decoder.Feed(source.NextByte(), units); });
}

void YUTF8Codec::Write(YWriteBuffer& out, const YString& text) const {
  EncodeUTF8(text, strict, [&out](std::uint8_t byte) { out.PutByte(byte); });
}

YBuffer ConvertToUTF8(const YString& text, bool terminate) { return EncodeToBuffer(text, terminate, false); }
