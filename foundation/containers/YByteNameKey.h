#pragma once

#include <cstdint>
#include <cstring>

// A zero-terminated 8-bit name as a hash-table key (YHashTable<YByteNameKey, V>): the bucket comes
// from the one-at-a-time hash with 'A' to 'Z' lowered, each byte taken as a signed value widened
// to 16 bits, while a bucket keeps its names in exact byte order (strcmp). Names that differ only
// in case share a bucket, and a lookup still finds only the exact name. The key borrows the text.
struct YByteNameKey {
  explicit YByteNameKey(const char* text) : text(text), hash(Hash(text)) {}
  // The key of a text whose hash was taken before, from the same bytes.
  YByteNameKey(const char* text, std::uint32_t hash) : text(text), hash(hash) {}

  static std::uint32_t Hash(const char* text);

  const char* text;
  std::uint32_t hash;
};

inline std::uint32_t HashTableKey(const YByteNameKey& key) { return key.hash; }
inline std::int32_t CompareSortKeys(const YByteNameKey& entry, const YByteNameKey& key) {
  const int sign = std::strcmp(entry.text, key.text);
  return sign < 0 ? -1 : (sign > 0 ? 1 : 0);
}
