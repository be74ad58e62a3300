#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"

// The key a store operation is handed: a literal, hashed while compiling, or a text the caller
// keeps alive for the call, hashed only when the key is used. Most values a save meets are at their
// default and never spell their key, so a text key costs nothing until it is written. Two words,
// passed in registers. As with YHashedName, a literal chosen at run time goes through YString.
class YAttributeKey {
 public:
  template <std::size_t L>
  consteval YAttributeKey(const char (&literal)[L])
      : literal(literal),
        length(static_cast<std::int32_t>(__builtin_strlen(literal))),
        hash(YHashedName::HashBytes(literal, length)) {}
  YAttributeKey(const YString& text) : text(&text), length(-1) {}

  // The key as a tree attribute's name: a literal borrowed with its hash, a text hashed now.
  YHashedName Hashed() const { return length >= 0 ? YHashedName(hash, literal, length) : YHashedName(*text); }
  // The key as text (a literal borrowed).
  YString Text() const { return length >= 0 ? YString::Literal(literal, length) : *text; }

 private:
  union {
    const char* literal;
    const YString* text;
  };
  std::int32_t length;  // the literal's length; -1 for a text
  std::uint32_t hash = 0;
};
