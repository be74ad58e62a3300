#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/OneAtATimeHash.h"
#include "foundation/text/YString.h"

// A name with its 32-bit hash, so that most comparisons of different names cost one integer
// comparison: the keys of tree attributes. The hash is Bob Jenkins' one-at-a-time hash over the
// UTF-16 units with only 'A' to 'Z' lowered; 8-bit text counts by its unsigned byte values, so a
// name hashes alike in both storage forms. The hash tables use the same function.
class YHashedName {
 public:
  YHashedName() = default;
  // Attribute keys are mostly literals or texts at hand, so both convert in place. A literal is
  // hashed while compiling, so one chosen at run time (cond ? "a" : "b") goes through YString.
  template <std::size_t L>
  consteval YHashedName(const char (&literal)[L])
      : hash(HashBytes(literal, static_cast<std::int32_t>(__builtin_strlen(literal)))), text(literal) {}
  YHashedName(const YString& name) { Assign(name); }
  // Borrows a constant 8-bit text (names written in the code).
  static YHashedName FromCString(const char* text);

  void Assign(const YString& name);
  void AssignShort(const YShortString& name);

  std::uint32_t GetHash() const { return hash; }
  const YShortString& GetText() const { return text; }

  // 0 when equal. Different hashes give their difference as a signed 32-bit value; equal hashes
  // compare the texts with accents and case folded. As only 'A' to 'Z' fold in the hash, names
  // that differ in the case of other letters ('Ä', 'ä') usually differ.
  std::int32_t Compare(const YHashedName& other) const;

  template <int N>
  static std::uint32_t HashOf(const YStringT<N>& name) {
    return name.IsBorrowed() ? HashUnits(name.GetBorrowedText(), name.GetLength())
                             : HashUnits(name.GetUnits(), name.GetLength());
  }

 private:
  friend class YAttributeKey;
  // A borrowed literal whose hash is known already.
  YHashedName(std::uint32_t knownHash, const char* literal, std::int32_t length)
      : hash(knownHash), text(YShortString::Literal(literal, length)) {}

  static constexpr std::uint32_t HashBytes(const char* units, std::int32_t length) {
    return OneAtATimeHash(units, length,
                          [](char unit) { return static_cast<std::uint32_t>(static_cast<unsigned char>(unit)); });
  }
  static std::uint32_t HashUnits(const char* units, std::int32_t length);
  static std::uint32_t HashUnits(const char16_t* units, std::int32_t length);

  std::uint32_t hash = 0;
  YShortString text;
};
