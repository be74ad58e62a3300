#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "foundation/text/YString.h"

class YBuffer;
class YStream;
class YWriteBuffer;

// The one typed value of the framework: every tree item and attribute holds one, settings are
// stored and read through it, and the YBX format keeps it as a tagged binary value. A variant holds
// a signed integer of 8, 16, 32 or 64 bits, a float, a double, a text or a block of bytes, and
// converts on reading: whoever asks for an integer gets one, whatever was stored, so a number
// written to YBX and a number read back from XML as text behave the same.
//
// Invariant: a Buffer variant always holds a record from the buffer pool, owning its bytes; every
// other type holds none. Only a String variant has a text of its own; the others read as empty text.
class YVariant {
 public:
  enum Type : std::int32_t { Int64 = 0, Int32 = 1, Int16 = 2, Int8 = 3, Float = 4, Double = 5, String = 6, Buffer = 7 };

  // An empty text.
  YVariant() noexcept : text() {}
  // A buffer is copied into a fresh owned block, never shared.
  YVariant(const YVariant& other);
  // Inline: a save moves every fresh value into its tree node.
  YVariant(YVariant&& other) noexcept : type(other.type), compressed(other.compressed) {
    if (type == String) {
      new (&text) YShortString(std::move(other.text));
      return;
    }
    value = other.value;
    other.type = String;
    new (&other.text) YShortString();
  }
  YVariant& operator=(const YVariant& other) {
    Assign(other);
    return *this;
  }
  YVariant& operator=(YVariant&& other) noexcept;
  ~YVariant() { ReleaseValue(); }

  void Assign(const YVariant& other);
  // Back to an empty text; a held buffer goes back to the pool.
  void Clear();

  // Each setter replaces the whole value. Booleans are Int8 values 0 and 1.
  void SetInt64(std::int64_t number);
  void SetInt32(std::int32_t number);
  void SetInt16(std::int16_t number);
  void SetInt8(std::int8_t number);
  void SetBool(bool flag) { SetInt8(flag ? 1 : 0); }
  void SetFloat(float number);
  void SetDouble(double number);
  void SetString(YShortString newText);
  // A copy of count bytes, zlib-compressed (level 9) when `compress` is set. A count below 1 only
  // clears the variant: it becomes an empty text, not an empty buffer.
  void SetBuffer(const void* bytes, std::int64_t count, bool compress);
  // Holds bytes that already are a zlib stream, as a compressed buffer (DeflateBlock makes them).
  void SetCompressedBuffer(YBuffer&& zlibBytes) { HoldBuffer(std::move(zlibBytes), true); }
  // A text variant takes the text behind its own; any other becomes a text variant holding it.
  void AppendText(const YString& more);

  Type GetType() const { return static_cast<Type>(type); }
  const YShortString& GetText() const { return type == String ? text : kNoText; }
  // The bytes of a Buffer variant as stored (zlib data when compressed); null for other types.
  const YBuffer* GetBuffer() const { return type == Buffer ? value.buffer : nullptr; }
  bool IsCompressed() const { return type == Buffer && compressed != 0; }

  // Conversions never fail: texts are parsed (an optional '-', then decimal digits up to the first
  // other unit, wrapping in the result's width), unusable text and buffers read as 0. Floats
  // round to the nearest integer, halves to even, out of range and NaN giving the most negative
  // 32-bit (64-bit for AsInt64) value.
  bool AsBool() const;
  std::int16_t AsInt16() const;
  std::int32_t AsInt32() const;
  std::int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  // Integers in decimal, floats with six decimals (magnitudes below 1e-6 as 0), doubles with
  // twelve significant digits, a buffer as "$" and the base64 text of its stored bytes.
  YString AsString() const;
  void ToString(YString& out) const { out = AsString(); }
  // An empty text or a buffer of no bytes; a number, even 0, is never empty.
  bool IsEmpty() const;

  // Writes the bytes the variant stands for, at most maxBytes of them, and returns their number:
  // a buffer's bytes, inflated when it is compressed; a text's binary text decoded (dollar mode
  // with `textHasDollar`) and, with `decompress`, inflated when it is a zlib stream (a text that is
  // not arrives as decoded). Raises "Not a buffer variant." for a number.
  std::int64_t WriteBufferToStream(YStream& stream, bool decompress, bool textHasDollar, std::int64_t maxBytes) const;

  // Negative, 0 or positive. Equal types compare by value (floats and doubles within 1e-10, texts
  // unit by unit with accents folded, buffers by size and then bytes); when a text or a buffer is
  // involved in a mixed pair both sides compare as texts, otherwise as doubles.
  std::int32_t Compare(const YVariant& other) const;

  // The YBX form: a tag byte and its payload, little-endian. Integers take the narrowest tag that
  // holds their value, whatever their stored type.
  void WriteYBXValue(YWriteBuffer& writer) const;
  // Reads the value whose tag is at `offset` in a block of YBX data and returns the offset behind
  // it. Raises "Data range not available." when the value does not lie wholly inside the block
  // and "Unknown variant type." for an unknown tag; the variant is unchanged then.
  std::int64_t ReadYBXValue(const YBuffer& block, std::int64_t offset);

 private:
  // The text of every variant that holds none.
  static const YShortString kNoText;

  void SetNumber(Type numberType);
  void HoldBuffer(YBuffer&& bytes, bool zlibBytes);
  // Ends what the union holds (a text, a buffer record); the caller sets the type and its member.
  void ReleaseValue() noexcept {
    if (type == String) {
      text.~YShortString();
    } else if (type == Buffer) {
      ReleaseBuffer();
    }
  }
  // Destroys the buffer and returns its record; the type still says Buffer.
  void ReleaseBuffer() noexcept;

  union Number {
    std::int64_t int64;
    std::int32_t int32;
    std::int16_t int16;
    std::int8_t int8;
    float float32;
    double float64;
    YBuffer* buffer;  // Buffer only
  };
  // A number setter: the type, then the union member that type reads.
  template <typename T>
  void SetNumber(Type numberType, T Number::*member, T number);

  // Text, number and buffer share one place: a tree holds thousands of variants, and most are numbers.
  std::int32_t type = String;
  std::uint8_t compressed = 0;  // Buffer: 1 when the bytes are a zlib stream of the real bytes
  union {
    Number value;       // every type but String
    YShortString text;  // String only
  };
};
