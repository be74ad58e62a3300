#include "storage/values/YVariant.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "foundation/math/Rounding.h"
#include "foundation/memory/YBuffer.h"
#include "foundation/memory/YBufferPool.h"
#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YWriteBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/ShortStringNumbers.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/UnitWords.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/values/BinaryText.h"

namespace {

constexpr double kEqualWithin = 1e-10;

// An optional '-', then decimal digits up to the first other unit. The accumulator has the width
// of the result and wraps, as the stored format's readers always did; unsigned, so wrapping is
// defined.
template <class Unsigned>
Unsigned ParseInteger(const YShortString& text) {
  const std::int32_t length = text.GetLength();
  const bool negative = length > 0 && text[0] == u'-';
  Unsigned accumulator = 0;
  for (std::int32_t i = negative ? 1 : 0; i < length; ++i) {
    const char16_t unit = text[i];
    if (unit < u'0' || unit > u'9') break;
    accumulator = static_cast<Unsigned>(accumulator * 10u + static_cast<unsigned>(unit - u'0'));
  }
  return negative ? static_cast<Unsigned>(0u - accumulator) : accumulator;
}

// -1 above the threshold's negative side, 1 above its positive side, 0 within it.
std::int32_t CompareDifference(double difference) {
  if (difference > kEqualWithin) return 1;
  return difference >= -kEqualWithin ? 0 : -1;
}

template <class Number>
std::int32_t CompareOrder(Number first, Number second) {
  return (first > second) - (first < second);
}

void StoreLittleEndian(std::uint64_t number, std::int32_t byteCount, std::uint8_t* out) {
  for (std::int32_t i = 0; i < byteCount; ++i) out[i] = static_cast<std::uint8_t>(number >> (8 * i));
}

std::uint64_t LoadLittleEndian(const std::uint8_t* bytes, std::int32_t byteCount) {
  std::uint64_t number = 0;
  for (std::int32_t i = byteCount - 1; i >= 0; --i) number = (number << 8) | bytes[i];
  return number;
}

// A tag and a fixed-size payload go into the write buffer as one record, never split, written in
// place: a record put together on the stack is read back across its two stores, which the
// processor cannot forward, at every number a save writes.
template <std::int32_t ByteCount>
void PutTagged(YWriteBuffer& writer, char tag, std::uint64_t payload) {
  if (std::uint8_t* room = writer.RoomFor(1 + ByteCount)) {
    room[0] = static_cast<std::uint8_t>(tag);
    StoreLittleEndian(payload, ByteCount, room + 1);
    writer.Claim(1 + ByteCount);
    return;
  }
  std::uint8_t record[1 + ByteCount];
  record[0] = static_cast<std::uint8_t>(tag);
  StoreLittleEndian(payload, ByteCount, record + 1);
  writer.PutRecord(record, 1 + ByteCount);
}

void PutInteger(YWriteBuffer& writer, std::int64_t number) {
  const auto bits = static_cast<std::uint64_t>(number);
  if (number >= -128 && number <= 127) {
    PutTagged<1>(writer, '1', bits);
  } else if (number >= -32768 && number <= 32767) {
    PutTagged<2>(writer, '2', bits);
  } else if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
    PutTagged<4>(writer, '4', bits);
  } else {
    PutTagged<8>(writer, '8', bits);
  }
}

// 's' holds one byte per unit and ends at a zero byte, so a text with a unit above U+00FF or a
// U+0000 goes as counted UTF-8. A borrowed text never holds a zero.
bool IsEightBitUnit(char16_t unit) { return unit < 256 && unit != 0; }

// 's' and the units of a text whose every unit fits a byte, zero-terminated; false, with nothing
// written, for any other text. A borrowed text is written from its own zero-terminated bytes, and
// a short one is checked and copied in one pass through the stack: a save writes thousands.
bool PutEightBitText(YWriteBuffer& writer, const YShortString& text) {
  constexpr std::int32_t kStackUnits = 256;
  const std::int32_t length = text.GetLength();
  if (text.IsBorrowed()) {
    writer.PutByte('s');
    writer.PutBlock(text.GetBorrowedText(), length + 1);
    return true;
  }
  const char16_t* units = text.GetUnits();
  if (length >= kStackUnits) {
    if (!std::all_of(units, units + length, IsEightBitUnit)) return false;
    writer.PutByte('s');
    const YBuffer bytes = text.ToCharBuffer(true);
    writer.PutBlock(bytes.GetData(), bytes.GetSize());
    return true;
  }
  // Checked and copied straight into the buffer when it has the room, else through the stack.
  std::uint8_t stackBytes[kStackUnits + 2];
  std::uint8_t* room = writer.RoomFor(length + 2);
  std::uint8_t* bytes = room != nullptr ? room : stackBytes;
  bytes[0] = 's';
  // Four units a step, which a unit fails by a set high byte or by being zero: most texts are a
  // few words long.
  std::uint64_t outside = 0;
  std::int32_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const std::uint64_t word = UnitWords::Read(units + i);
    outside |= (word & 0xFF00FF00FF00FF00u) | UnitWords::ZeroUnits(word);
    UnitWords::PutLowBytes(word, bytes + 1 + i);
  }
  for (; i < length; ++i) {
    outside |= IsEightBitUnit(units[i]) ? 0u : 1u;
    bytes[i + 1] = static_cast<std::uint8_t>(units[i]);
  }
  if (outside != 0) return false;
  bytes[length + 1] = 0;
  if (room != nullptr) {
    writer.Claim(length + 2);
  } else {
    writer.PutBlock(bytes, length + 2);
  }
  return true;
}

// Reads of the YBX block never go beyond it. Written so that no sum can overflow, whatever the
// count a hostile block declares.
void RequireRange(const YBuffer& block, std::int64_t offset, std::int64_t count) {
  const std::int64_t size = block.GetSize();
  if (count < 0 || offset < 0 || offset > size || count > size - offset) {
    throw YException("Data range not available.");
  }
}

std::uint64_t ReadPayload(const YBuffer& block, std::int64_t offset, std::int32_t byteCount) {
  RequireRange(block, offset, byteCount);
  return LoadLittleEndian(block.GetData() + offset, byteCount);
}

YBuffer CopyOfBytes(const void* bytes, std::int64_t count) {
  YBuffer copy;
  copy.SetSize(count);
  if (count > 0) std::memcpy(copy.GetData(), bytes, static_cast<std::size_t>(count));
  return copy;
}

}  // namespace

// A tree node holds one or two variants: a variant that grows makes every node larger.
static_assert(sizeof(YVariant) <= 64);

constinit const YShortString YVariant::kNoText("");

YVariant::YVariant(const YVariant& other) : text() { Assign(other); }

YVariant& YVariant::operator=(YVariant&& other) noexcept {
  if (this == &other) return *this;
  if (type == String && other.type == String) {
    text = std::move(other.text);
    return *this;
  }
  ReleaseValue();
  type = other.type;
  compressed = other.compressed;
  if (type == String) {
    new (&text) YShortString(std::move(other.text));
    return *this;
  }
  value = other.value;
  other.type = String;
  new (&other.text) YShortString();
  return *this;
}

void YVariant::Assign(const YVariant& other) {
  if (this == &other) return;
  if (other.type == Buffer) {
    HoldBuffer(YBuffer(*other.value.buffer), other.compressed != 0);
    return;
  }
  if (other.type == String) {
    SetString(other.text);
    return;
  }
  SetNumber(static_cast<Type>(other.type));
  value = other.value;
}

void YVariant::Clear() {
  if (type == String) {
    // Most texts cleared are fresh: the empty literal already.
    if (!text.IsBorrowed() || !text.IsEmpty()) text = YShortString();
    return;
  }
  ReleaseValue();
  type = String;
  new (&text) YShortString();
}

void YVariant::SetNumber(Type numberType) {
  ReleaseValue();
  type = numberType;
}

template <typename T>
void YVariant::SetNumber(Type numberType, T Number::*member, T number) {
  SetNumber(numberType);
  value.*member = number;
}

void YVariant::SetInt64(std::int64_t number) { SetNumber(Int64, &Number::int64, number); }
void YVariant::SetInt32(std::int32_t number) { SetNumber(Int32, &Number::int32, number); }
void YVariant::SetInt16(std::int16_t number) { SetNumber(Int16, &Number::int16, number); }
void YVariant::SetInt8(std::int8_t number) { SetNumber(Int8, &Number::int8, number); }
void YVariant::SetFloat(float number) { SetNumber(Float, &Number::float32, number); }
void YVariant::SetDouble(double number) { SetNumber(Double, &Number::float64, number); }

void YVariant::SetString(YShortString newText) {
  if (type == String) {
    text = std::move(newText);
    return;
  }
  ReleaseValue();
  type = String;
  new (&text) YShortString(std::move(newText));
}

void YVariant::SetBuffer(const void* bytes, std::int64_t count, bool compress) {
  if (count < 1) {
    Clear();
    return;
  }
  // The new bytes are complete before the old value goes, so bytes may even point into it.
  if (!compress) {
    HoldBuffer(CopyOfBytes(bytes, count), false);
    return;
  }
  YMemoryStream packed;
  YZLIBStream deflating;
  deflating.Open(&packed, true, YZLIBStream::kStoredFormSetting);
  deflating.Write(bytes, count);
  deflating.Finish();
  deflating.Close();
  HoldBuffer(packed.TakeBuffer(), true);
}

void YVariant::HoldBuffer(YBuffer&& bytes, bool zlibBytes) {
  // The record is taken before anything is released, so a failure leaves the variant as it was.
  void* record = YBufferPool::Allocate();
  ReleaseValue();
  type = Buffer;
  compressed = zlibBytes ? 1 : 0;
  value.buffer = new (record) YBuffer(std::move(bytes));
}

void YVariant::ReleaseBuffer() noexcept {
  value.buffer->~YBuffer();
  FreeBufferRecord(value.buffer);
}

void YVariant::AppendText(const YString& more) {
  if (type != String) {
    SetString(more);
    return;
  }
  text.Append(YShortString(more));
}

bool YVariant::AsBool() const {
  switch (type) {
    case Int64: return value.int64 != 0;
    case Int32: return value.int32 != 0;
    case Int16: return value.int16 != 0;
    case Int8: return value.int8 != 0;
    case Float: return std::fabs(static_cast<double>(value.float32)) >= kEqualWithin;
    case Double: return std::fabs(value.float64) >= kEqualWithin;
    case String: return ParseInteger<std::uint8_t>(text) != 0;
    default: return false;
  }
}

// The low 16 bits of the 32-bit conversion, for every stored type.
std::int16_t YVariant::AsInt16() const { return static_cast<std::int16_t>(AsInt32()); }

std::int32_t YVariant::AsInt32() const {
  switch (type) {
    case Int64: return static_cast<std::int32_t>(value.int64);
    case Int32: return value.int32;
    case Int16: return value.int16;
    case Int8: return value.int8;
    case Float: return RoundToInt32(value.float32);
    case Double: return RoundToInt32(value.float64);
    case String: return static_cast<std::int32_t>(ParseInteger<std::uint32_t>(text));
    default: return 0;
  }
}

std::int64_t YVariant::AsInt64() const {
  switch (type) {
    case Int64: return value.int64;
    case Int32: return value.int32;
    case Int16: return value.int16;
    case Int8: return value.int8;
    case Float: return RoundToInt64(value.float32);
    case Double: return RoundToInt64(value.float64);
    case String: return static_cast<std::int64_t>(ParseInteger<std::uint64_t>(text));
    default: return 0;
  }
}

float YVariant::AsFloat() const {
  // Rounding the double to float, as the parsed text is.
  return type == Float ? value.float32 : static_cast<float>(AsDouble());
}

double YVariant::AsDouble() const {
  switch (type) {
    case Int64: return static_cast<double>(value.int64);
    case Int32: return value.int32;
    case Int16: return value.int16;
    case Int8: return value.int8;
    case Float: return value.float32;
    case Double: return value.float64;
    case String: return ShortStringToDouble(text);
    default: return 0.0;
  }
}

YString YVariant::AsString() const {
  switch (type) {
    case Int64:
    case Int32:
    case Int16:
    case Int8: return FormatInteger(AsInt64(), 10, 0, u' ');
    case Float: return FormatDouble(value.float32, 6);
    case Double: return FormatDouble(value.float64, 12);
    case String: return text;
    case Buffer: {
      YMemoryStream stored;
      stored.AttachBuffer(*value.buffer);
      return EncodeBinaryText(stored, true, true);
    }
    default: return YString();
  }
}

bool YVariant::IsEmpty() const {
  if (type == Buffer) return value.buffer->GetSize() == 0;
  return type == String && text.IsEmpty();
}

std::int64_t YVariant::WriteBufferToStream(YStream& stream, bool decompress, bool textHasDollar,
                                           std::int64_t maxBytes) const {
  if (type == Buffer) {
    if (compressed == 0) {
      const std::int64_t count = std::clamp<std::int64_t>(maxBytes, 0, value.buffer->GetSize());
      if (count > 0) stream.Write(value.buffer->GetData(), count);
      return count;
    }
    YMemoryStream packed;
    packed.AttachBuffer(*value.buffer);
    YZLIBStream inflating;
    inflating.Open(&packed, false, YZLIBStream::kStoredFormSetting);
    return CopyStream(inflating, stream, maxBytes);
  }
  if (type != String) throw YException("Not a buffer variant.");
  YMemoryStream decoded;
  DecodeBinaryText(decoded, text, textHasDollar);
  decoded.Seek(0, 0);
  if (!decompress || !YZLIBStream::CanStartStream(decoded.GetData(), decoded.GetSize())) {
    return CopyStream(decoded, stream, maxBytes);
  }
  // Inflated completely before anything reaches the target, so that a text which turns out not to
  // be a zlib stream can still be handed over as it was decoded.
  YMemoryStream inflated;
  try {
    YZLIBStream inflating;
    inflating.Open(&decoded, false, YZLIBStream::kStoredFormSetting);
    CopyStream(inflating, inflated, maxBytes);
  } catch (const YException&) {
    decoded.Seek(0, 0);
    return CopyStream(decoded, stream, maxBytes);
  }
  inflated.Seek(0, 0);
  return CopyStream(inflated, stream, inflated.GetSize());
}

std::int32_t YVariant::Compare(const YVariant& other) const {
  if (type != other.type) {
    if (type > Double || other.type > Double) return CompareStringsNoAccent(AsString(), other.AsString());
    return CompareDifference(AsDouble() - other.AsDouble());
  }
  switch (type) {
    case Int64: return CompareOrder(value.int64, other.value.int64);
    case Int32: return CompareOrder(value.int32, other.value.int32);
    case Int16: return CompareOrder(value.int16, other.value.int16);
    case Int8: return CompareOrder(value.int8, other.value.int8);
    // The difference of two floats is taken in float, then widened.
    case Float: return CompareDifference(static_cast<float>(value.float32 - other.value.float32));
    case Double: return CompareDifference(value.float64 - other.value.float64);
    case String: return CompareStringsNoAccent(text, other.text);
    case Buffer: {
      const std::int64_t size = value.buffer->GetSize();
      if (size != other.value.buffer->GetSize()) return size < other.value.buffer->GetSize() ? -1 : 1;
      if (size == 0) return 0;
      return CompareOrder(std::memcmp(value.buffer->GetData(), other.value.buffer->GetData(), static_cast<std::size_t>(size)), 0);
    }
    default: return 0;
  }
}

void YVariant::WriteYBXValue(YWriteBuffer& writer) const {
  switch (type) {
    case Int64: PutInteger(writer, value.int64); return;
    case Int32: PutInteger(writer, value.int32); return;
    case Int16: PutInteger(writer, value.int16); return;
    case Int8: PutInteger(writer, value.int8); return;
    case Float: PutTagged<4>(writer, 'f', std::bit_cast<std::uint32_t>(value.float32)); return;
    case Double: PutTagged<8>(writer, 'd', std::bit_cast<std::uint64_t>(value.float64)); return;
    case String: {
      if (PutEightBitText(writer, text)) return;
      // Strict: a file name's undecodable bytes (U+10FE01..U+10FEFF) must come back as themselves,
      // not as raw bytes the reader would take for other characters.
      const YBuffer utf8 = ConvertToUTF8(text, false, true);
      PutTagged<4>(writer, 'u', static_cast<std::uint64_t>(utf8.GetSize()));
      writer.PutBlock(utf8.GetData(), utf8.GetSize());
      return;
    }
    case Buffer: {
      const std::int64_t size = value.buffer->GetSize();
      const bool packed = compressed != 0;
      if (size > std::numeric_limits<std::int32_t>::max()) {
        PutTagged<8>(writer, packed ? 'Z' : 'B', static_cast<std::uint64_t>(size));
      } else {
        PutTagged<4>(writer, packed ? 'z' : 'b', static_cast<std::uint64_t>(size));
      }
      writer.PutBlock(value.buffer->GetData(), size);
      return;
    }
    default: writer.PutByte('!'); return;
  }
}

std::int64_t YVariant::ReadYBXValue(const YBuffer& block, std::int64_t offset) {
  RequireRange(block, offset, 1);
  const std::uint8_t* data = block.GetData();
  const char tag = static_cast<char>(data[offset++]);
  switch (tag) {
    case '1': SetInt8(static_cast<std::int8_t>(ReadPayload(block, offset, 1))); return offset + 1;
    case '2': SetInt16(static_cast<std::int16_t>(ReadPayload(block, offset, 2))); return offset + 2;
    case '4': SetInt32(static_cast<std::int32_t>(ReadPayload(block, offset, 4))); return offset + 4;
    case '8': SetInt64(static_cast<std::int64_t>(ReadPayload(block, offset, 8))); return offset + 8;
    case 'f': SetFloat(std::bit_cast<float>(static_cast<std::uint32_t>(ReadPayload(block, offset, 4)))); return offset + 4;
    case 'd': SetDouble(std::bit_cast<double>(ReadPayload(block, offset, 8))); return offset + 8;
    case 's': {
      // The terminator must lie inside the block; each byte is one unit U+0000..U+00FF.
      const auto* start = data + offset;
      const void* zero = std::memchr(start, 0, static_cast<std::size_t>(block.GetSize() - offset));
      if (zero == nullptr) throw YException("Data range not available.");
      SetString(YShortString::FromLatin1(reinterpret_cast<const char*>(start)));
      return offset + (static_cast<const std::uint8_t*>(zero) - start) + 1;
    }
    case 'u': {
      const auto count = static_cast<std::int32_t>(ReadPayload(block, offset, 4));
      offset += 4;
      RequireRange(block, offset, count);
      SetString(DecodeUTF8(data + offset, count, true));
      return offset + count;
    }
    case 'b':
    case 'z':
    case 'B':
    case 'Z': {
      const std::int32_t countBytes = tag == 'b' || tag == 'z' ? 4 : 8;
      const std::uint64_t payload = ReadPayload(block, offset, countBytes);
      const std::int64_t count = countBytes == 4 ? static_cast<std::int32_t>(payload) : static_cast<std::int64_t>(payload);
      offset += countBytes;
      RequireRange(block, offset, count);
      HoldBuffer(CopyOfBytes(data + offset, count), tag == 'z' || tag == 'Z');
      return offset + count;
    }
    default: throw YException("Unknown variant type.");
  }
}
