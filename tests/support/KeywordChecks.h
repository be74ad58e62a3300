#pragma once

#include <cstdint>
#include <string>

// FNV-1a of a keyword list's words joined with '\n': pins a stored list's spelling and order.
template <class KeywordAt>
std::uint32_t KeywordFingerprint(std::int32_t count, KeywordAt keywordAt) {
  std::uint32_t hash = 0x811C9DC5u;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x01000193u;
  };
  for (std::int32_t i = 0; i < count; ++i) {
    if (i > 0) add('\n');
    for (const char* p = keywordAt(i); *p != 0; ++p) add(static_cast<unsigned char>(*p));
  }
  return hash;
}

// Every other unit flipped in case, starting with the first.
inline std::string MixedCase(const char* keyword) {
  std::string text = keyword;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    const bool upper = i % 2 == 0;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}
