#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/text/YKeywordTable.h"
#include "support/ConcurrentLookups.h"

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

// Every word of the table found in mixed and in lower case, the empty text not; then eight threads
// that race to the first lookup of fresh tables of the same words all find every word.
template <int N>
void ExpectEveryKeywordInAnyCaseFromThreads(YKeywordTable<N>& table, const std::string& name) {
  const char* words[N];
  for (int i = 0; i < N; ++i) words[i] = table.GetKeyword(i);
  for (int i = 0; i < N; ++i) {
    const std::string mixed = MixedCase(words[i]);
    EXPECT_EQ(table.Lookup(YString::FromLatin1(mixed.c_str())), i) << name << ": " << mixed;
    std::string lower = words[i];
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    EXPECT_EQ(table.Lookup(YString::FromLatin1(lower.c_str())), i) << name << ": " << lower;
  }
  EXPECT_EQ(table.Lookup(YString()), -1) << name;
  for (int round = 0; round < 10; ++round) {
    YKeywordTable<N> fresh(words);
    ExpectConcurrentLookupsFindEveryKeyword(fresh, words, 8, name + ", round " + std::to_string(round));
  }
}
