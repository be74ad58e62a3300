#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The row names of a host table filled in this process, with their hashes, kept for tables of
// the same row count: instances of one product build the same tables, and a fresh instance's
// first fill compares its names with these instead of hashing them. One list is kept per row
// count, for four counts, under a lock: called where fills run, never on the audio thread.
class SharedNameHashes {
 public:
  // The list kept for tables of count rows; null when none is.
  static std::shared_ptr<const SharedNameHashes> For(std::int32_t count);
  // Keeps list for tables of its row count, in place of the list kept for that count before, or
  // of the oldest one.
  static void Keep(std::shared_ptr<const SharedNameHashes> list);

  void Append(const char* name, std::uint32_t hash);
  std::int32_t GetCount() const { return static_cast<std::int32_t>(hashes.size()); }
  // True, with its hash, when the list has name at row.
  bool Find(std::int32_t row, const char* name, std::uint32_t& hash) const;

 private:
  // The names one after another, each ending in a zero, starting at its offset.
  std::string texts;
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> hashes;
};
