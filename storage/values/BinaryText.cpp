#include "storage/values/BinaryText.h"

#include <array>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YStream.h"
#include "foundation/text/YFormatter.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
// A multiple of 3, so that only the last piece of a stream can need padding.
constexpr std::int64_t kEncodePiece = 192;

// What a unit below 256 means to the decoder: its value 0 to 63, or one of these.
constexpr std::int8_t kSkip = -1;
constexpr std::int8_t kEnd = -2;
constexpr std::int8_t kInvalid = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(kInvalid);
  for (std::int8_t value = 0; value < 64; ++value) table[static_cast<unsigned char>(kAlphabet[value])] = value;
  table['\n'] = kSkip;
  table['='] = kEnd;
  return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = MakeDecodeTable();

// Units from 256 up lie outside the table and are invalid.
std::int8_t Classify(char unit) { return kDecodeTable[static_cast<unsigned char>(unit)]; }
std::int8_t Classify(char16_t unit) { return unit < 256 ? kDecodeTable[unit] : kInvalid; }

void EncodeGroups(const std::uint8_t* bytes, std::int64_t count, char16_t* out) {
  for (std::int64_t i = 0; i < count; i += 3) {
    const std::int64_t left = count - i;
    const std::uint32_t group = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (left > 2 ? bytes[i + 2] : 0u);
    *out++ = static_cast<unsigned char>(kAlphabet[group >> 18]);
    *out++ = static_cast<unsigned char>(kAlphabet[(group >> 12) & 63]);
    *out++ = left > 1 ? static_cast<unsigned char>(kAlphabet[(group >> 6) & 63]) : u'=';
    *out++ = left > 2 ? static_cast<unsigned char>(kAlphabet[group & 63]) : u'=';
  }
}

template <class Unit>
std::int32_t DecodeBase64(YStream& stream, const Unit* units, std::int32_t count) {
  YBuffer decoded;
  decoded.SetSize((static_cast<std::int64_t>(count) + 3) / 4 * 3);
  std::uint8_t* out = decoded.GetData();
  std::int64_t written = 0;
  std::uint32_t accumulator = 0;
  std::int32_t pending = 0;
  bool invalid = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int8_t value = Classify(units[i]);
    if (value == kSkip) continue;
    if (value == kEnd) break;
    if (value == kInvalid) {
      invalid = true;
      break;
    }
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
    if (++pending == 4) {
      out[written++] = static_cast<std::uint8_t>(accumulator >> 16);
      out[written++] = static_cast<std::uint8_t>(accumulator >> 8);
      out[written++] = static_cast<std::uint8_t>(accumulator);
      accumulator = 0;
      pending = 0;
    }
  }
  // An unfinished group counts at the end or at '=', never before a unit that broke off decoding.
  if (!invalid && pending == 2) {
    out[written++] = static_cast<std::uint8_t>(accumulator >> 4);
  } else if (!invalid && pending == 3) {
    out[written++] = static_cast<std::uint8_t>(accumulator >> 10);
    out[written++] = static_cast<std::uint8_t>(accumulator >> 2);
  }
  if (written > 0) stream.Write(out, written);
  return static_cast<std::int32_t>(written);
}

std::int32_t DecodeHexPairs(YStream& stream, const YString& text) {
  const std::int32_t pairs = text.GetLength() / 2;
  for (std::int32_t i = 0; i < pairs; ++i) {
    const auto byte = static_cast<std::uint8_t>(HexDigitValue(text[2 * i]) * 16 + HexDigitValue(text[2 * i + 1]));
    stream.Write(&byte, 1);
  }
  return pairs;
}

}  // namespace

YString EncodeBinaryText(YStream& stream, bool rewind, bool withDollar) {
  if (rewind) stream.Seek(0, 0);
  YString text;
  if (withDollar) text.Append(u'$');
  std::uint8_t piece[kEncodePiece];
  for (;;) {
    const std::int64_t got = stream.Read(piece, kEncodePiece);
    if (got < 1) break;
    const std::int32_t length = text.GetLength();
    const auto added = static_cast<std::int32_t>((got + 2) / 3 * 4);
    text.Resize(length + added);
    EncodeGroups(piece, got, text.GetWritableUnits() + length);
    text.SetLength(length + added);
  }
  return text;
}

std::int32_t DecodeBinaryText(YStream& stream, const YString& text, bool dollarMode) {
  const std::int32_t length = text.GetLength();
  if (length == 0) return 0;
  const std::int32_t start = dollarMode ? 1 : 0;
  if (dollarMode && text[0] != u'$') return DecodeHexPairs(stream, text);
  if (text.IsBorrowed()) return DecodeBase64(stream, text.GetBorrowedText() + start, length - start);
  return DecodeBase64(stream, text.GetUnits() + start, length - start);
}
