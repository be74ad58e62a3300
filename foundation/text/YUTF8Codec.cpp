#include "foundation/text/YUTF8Codec.h"

#include <new>

#include "foundation/streams/YWriteBuffer.h"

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
    if (value >= 0x10000) {
      const std::uint32_t offset = value - 0x10000;
      units[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
      units[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
      return 2;
    }
    if (value == 0xFEFF && dropByteOrderMark) return 0;
    units[0] = static_cast<char16_t>(value);
    return 1;
  }
};

template <class Put>
void PutCodePoint(std::uint32_t codePoint, bool strict, Put& put) {
  if (codePoint < 0x80) {
    put(static_cast<std::uint8_t>(codePoint));
  } else if (codePoint < 0x800) {
    put(static_cast<std::uint8_t>(0xC0 + (codePoint >> 6)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    put(static_cast<std::uint8_t>(0xE0 + (codePoint >> 12)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 6) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  } else if (!strict && codePoint >= 0x10FE01 && codePoint <= 0x10FEFF) {
    put(static_cast<std::uint8_t>(codePoint - 0x10FE00));
  } else {
    put(static_cast<std::uint8_t>(0xF0 + (codePoint >> 18)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 12) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 6) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Encodes every unit of the text through put(byte).
template <class Put>
void EncodeUTF8(const YString& text, bool strict, Put put) {
  const std::int32_t length = text.GetLength();
  if (text.IsBorrowed()) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.GetBorrowedText());
    for (std::int32_t i = 0; i < length; ++i) PutCodePoint(bytes[i], strict, put);
    return;
  }
  const char16_t* units = text.GetUnits();
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit)) {
      // Held back for its low half; an unpaired high surrogate is dropped with the unit after it.
      if (i + 1 < length && IsLowSurrogate(units[i + 1])) {
        PutCodePoint(0x10000 + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u), strict, put);
      }
      ++i;
    } else if (!IsLowSurrogate(unit)) {
      PutCodePoint(unit, strict, put);
    }
  }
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
  for (std::int64_t i = 0; i < size;) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The range of the first continuation byte excludes overlong forms, surrogates and code points
    // above U+10FFFF; later continuation bytes are always 0x80..0xBF.
    std::int32_t continuations;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (size - i <= continuations) return false;
    for (std::int32_t k = 1; k <= continuations; ++k) {
      const std::uint8_t next = data[i + k];
      if (next < low || next > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    i += continuations + 1;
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
