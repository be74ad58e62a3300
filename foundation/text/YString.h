#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class YBuffer;
class YCharacterFilter;
class YStringList;

// Heap blocks shared by all three forms: {int32 capacity in bytes, atomic int32 references, units}.
namespace YStringBlock {
std::int32_t CapacityFor(std::int32_t units);
char16_t* Allocate(std::int32_t units);
void Retain(char16_t* units) noexcept;
void Release(char16_t* units) noexcept;
std::int32_t Capacity(const char16_t* units);
std::int32_t References(const char16_t* units);
}  // namespace YStringBlock

// Text with N UTF-16 units of room inside the object. A string holds its text in one of three
// ways: it borrows a zero-terminated 8-bit constant (each byte is the code point of the same value),
// it keeps up to N - 1 units inline, or it points into a heap block shared through an atomic
// reference count. Copies of long texts cost one atomic increment, literals are never copied and
// short texts never touch the heap. Every editing operation detaches first, so a shared block is
// never written.
//
// The three forms convert into each other by one rule that depends only on the destination's
// inline room: borrowed stays borrowed, a text that fits is copied inline, a longer text shares the
// source's block (or gets a new one when the source held it inline).
template <int N>
class YStringT {
  static_assert(N >= 4, "the inline room must hold at least a pointer");

 public:
  enum StorageKind : std::int32_t { kBorrowed = 0, kInline = 1, kShared = 2 };
  static constexpr std::int32_t kInlineLimit = N - 1;
  static constexpr std::int32_t kMaxLength = (1 << 29) - 5;

  YStringT() noexcept : length(0), kind(kBorrowed), borrowed("") {}
  // Borrows a literal or a constant table entry; nothing is copied.
  template <std::size_t L>
  constexpr YStringT(const char (&literal)[L]) noexcept
      : length(static_cast<std::int32_t>(__builtin_strlen(literal))), kind(kBorrowed), borrowed(literal) {}
  YStringT(const YStringT& other) { CopyFrom(other); }
  template <int M>
  YStringT(const YStringT<M>& other) {
    CopyFrom(other);
  }
  // Moves are inline, as the destructor: trees and variants hand their texts on by the thousand.
  YStringT(YStringT&& other) noexcept { TakeFrom(other); }
  YStringT& operator=(const YStringT& other) {
    Assign(other);
    return *this;
  }
  YStringT& operator=(YStringT&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  ~YStringT() { Release(); }

  // Borrows a zero-terminated 8-bit text that the caller keeps alive.
  static YStringT Literal(const char* text);
  // The same for a text whose zero byte is known to stand at count: nothing is counted.
  static YStringT Literal(const char* text, std::int32_t count) noexcept {
    YStringT result;
    result.length = count;
    result.borrowed = text;
    return result;
  }
  // Copies a zero-terminated 8-bit text, each byte widened to one unit (no multi-byte decoding).
  static YStringT FromLatin1(const char* text);
  static YStringT FromUnits(const char16_t* source, std::int32_t count);

  void Assign(const YStringT& other);
  void AssignLiteral(const char* text);
  void AssignLatin1(const char* text);

  std::int32_t GetLength() const { return length; }
  bool IsEmpty() const { return length == 0; }
  StorageKind GetKind() const { return static_cast<StorageKind>(kind); }
  bool IsBorrowed() const { return kind == kBorrowed; }
  // The unit at index, 0 <= index <= length (the terminator reads as 0); borrowed bytes widened.
  char16_t operator[](std::int32_t index) const {
    return kind == kBorrowed ? static_cast<unsigned char>(borrowed[index]) : Units()[index];
  }
  // The borrowed bytes (kind 0) or the UTF-16 units (kinds 1 and 2); the other one is null.
  const char* GetBorrowedText() const { return kind == kBorrowed ? borrowed : nullptr; }
  const char16_t* GetUnits() const { return kind == kBorrowed ? nullptr : Units(); }
  // Byte capacity and reference count of the heap block; 0 for borrowed and inline texts.
  std::int32_t GetBlockCapacity() const;
  std::int32_t GetReferenceCount() const;
  // Exact unit-by-unit equality, whatever the storage forms.
  bool operator==(const YStringT& other) const;

  // Makes the string writable with room for n units plus the terminator. Never shortens a writable
  // string; converting or detaching keeps the first min(n, length) units.
  void Resize(std::int32_t n);
  // The own units of a writable string (after Resize); write them, then set the length.
  char16_t* GetWritableUnits() { return kind == kInline ? inlineUnits : block; }
  void SetLength(std::int32_t n);

  void Append(const YStringT& other);
  void Append(char16_t unit);
  void Delete(std::int32_t start, std::int32_t count);
  void ReplaceRange(std::int32_t index, std::int32_t count, YStringT text);
  std::int32_t ReplaceChar(char16_t from, char16_t to);
  // Replaces every occurrence (ASCII case ignored), resuming after the inserted text.
  std::int32_t ReplaceAll(char16_t character, const YStringT& replacement);
  std::int32_t ReplaceAll(const YStringT& needle, const YStringT& replacement);
  void MakeLower();
  // Only a to z become capitals; every other unit stays as it is.
  void ToUpperAscii();
  // Replaces every occurrence of each unit of characters in turn (as ReplaceAll does); returns
  // the number of replacements.
  std::int32_t ReplaceEachChar(const YStringT& characters, const YStringT& replacement);
  // White space here is exactly the units 0 to 32.
  void TrimLeft();
  void TrimRight();
  void RemoveWhitespace();
  // Removes the control units 1 to 8 and 11 to 31; TAB, LF and the unit 0 stay.
  void RemoveControlCharacters();
  // Keeps only the ASCII letters and digits.
  void KeepAlphanumeric();
  // Keeps, in order, the units the filter accepts.
  void Filter(const YCharacterFilter& filter);

  YStringT Mid(std::int32_t start, std::int32_t count) const;
  // Appends to list (not cleared first) the pieces between the occurrences of separator, compared
  // unit by unit; an empty piece is appended as emptyPiece, an empty last piece not at all, so
  // 'jpg;png;' gives 'jpg' and 'png'.
  void Split(char16_t separator, YStringList& list, const YStringT<60>& emptyPiece = YStringT<60>()) const;
  // Appends to list the words between runs of units up to 32 (blanks and control characters): the
  // one unit after a word separates it, every further one appends filler. So "a  b" gives "a",
  // filler, "b"; " a" gives filler, "a"; "a " gives only "a".
  void SplitWords(YStringList& list, const YStringT<60>& filler) const;
  static YStringT AppendWithDash(const YStringT& first, const YStringT& second);

  // 8-bit copy: a borrowed text is referred to in place; units from 256 up are accent-folded and
  // their low byte kept.
  YBuffer ToCharBuffer(bool terminate) const;
  // UTF-16 copy: a UTF-16 text is referred to in place (valid while the string is unchanged).
  YBuffer ToWideBuffer(bool terminate) const;

  // Full fold (accents, then ASCII case); the difference of the first differing folded units.
  std::int32_t CompareNoCase(const YStringT& other) const;
  std::int32_t CompareNoCaseAt(std::int32_t index, const YStringT& other, std::int32_t otherIndex,
                               std::int32_t count) const;
  // Up to count units from index against other's from otherIndex, accents folded and case kept:
  // the difference of the first differing units, 0 when count units (or both texts) agree or count
  // is 0 or less. A start outside the text compares from its end.
  std::int32_t CompareAt(std::int32_t index, const YStringT& other, std::int32_t otherIndex,
                         std::int32_t count) const;
  // Searches fold ASCII case only; -1 when not found or when the needle is empty.
  std::int32_t FindNoCase(YStringT needle, std::int32_t start = 0) const;
  std::int32_t FindNoCaseReverse(YStringT needle, std::int32_t start) const;
  // Exact searches, unit by unit. Find: the first occurrence at or after start (a negative start
  // counts as 0); -1 when start is beyond the text or the needle does not fit. FindLast: the last
  // occurrence starting at or before start; -1 when the needle is longer than the text. An empty
  // needle is found nowhere.
  std::int32_t Find(const YStringT& needle, std::int32_t start = 0) const;
  std::int32_t FindLast(const YStringT& needle, std::int32_t start) const;
  // Inserts the text at index, clamped to 0..length.
  void Insert(std::int32_t index, const YStringT& text);

 private:
  template <int>
  friend class YStringT;

  const char16_t* Units() const { return kind == kInline ? inlineUnits : block; }
  template <int M>
  void CopyFrom(const YStringT<M>& other);
  void Release() noexcept {
    if (kind == kShared) YStringBlock::Release(block);
  }
  // Takes the other's text, leaving it empty; what this string held is not released.
  // The length and the kind are read one by one: a text made just before (a key on the stack)
  // stored them apart, and one load over both would wait for the stores to reach the cache.
  void TakeFrom(YStringT& other) noexcept {
    const std::int32_t otherKind = other.kind;
    kind = otherKind;
    if (otherKind == kInline) {
      length = other.length;
      std::memcpy(inlineUnits, other.inlineUnits, sizeof(char16_t) * static_cast<std::size_t>(length + 1));
    } else if (otherKind == kShared) {
      length = other.length;
      block = other.block;
    } else {
      length = other.length;
      borrowed = other.borrowed;
    }
    other.length = 0;
    other.kind = kBorrowed;
    other.borrowed = "";
  }
  void Detach();
  template <class Keep>
  void KeepUnits(Keep keep);
  void MoveToFreshStorage(std::int32_t n, std::int32_t keep);
  void CopyUnitsTo(char16_t* target, std::int32_t start, std::int32_t count) const;

  std::int32_t length;
  std::int32_t kind;
  union {
    const char* borrowed;
    char16_t* block;  // the first unit of a heap block, 8 bytes past its header
    char16_t inlineUnits[N];
  };
};

using YString = YStringT<60>;
using YShortString = YStringT<24>;
using YTinyString = YStringT<4>;

template <int N>
template <int M>
void YStringT<N>::CopyFrom(const YStringT<M>& other) {
  // One by one, as in TakeFrom.
  const std::int32_t otherKind = other.kind;
  const std::int32_t count = other.length;
  if (otherKind == kBorrowed) {
    kind = kBorrowed;
    borrowed = other.borrowed;
  } else if (count <= kInlineLimit) {
    kind = kInline;
    const char16_t* source = other.Units();
    for (std::int32_t i = 0; i <= count; ++i) inlineUnits[i] = source[i];
  } else if (otherKind == kShared) {
    kind = kShared;
    block = other.block;
    YStringBlock::Retain(block);
  } else {
    // A long inline text of a larger form gets a block of its own.
    block = YStringBlock::Allocate(count);
    kind = kShared;
    const char16_t* source = other.inlineUnits;
    for (std::int32_t i = 0; i <= count; ++i) block[i] = source[i];
  }
  length = count;
}

// Reads a number the way the runtime's text-to-double conversion does in the "C" locale, whatever
// locale the host has set; ',' counts as the decimal separator. 0 when no number starts the text.
double StringToDouble(const YString& text);

extern template class YStringT<60>;
extern template class YStringT<24>;
extern template class YStringT<4>;
