#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"

// Hands out 8-bit copies of texts that stay valid as long as the set: the plain names that host
// interfaces keep pointers to (parameter and group names). Texts are packed into pages of 8192
// bytes that are never moved or freed before the set itself. A set may start with a smaller page,
// each next one twice the last up to 8192: a module's table names a few dozen rows.
class YStringSet {
 public:
  static constexpr std::int32_t kPageSize = 8192;

  YStringSet() = default;
  // The first page firstPageSize bytes (at most kPageSize); a text longer than a page's room opens
  // one that holds it.
  explicit YStringSet(std::int32_t firstPageSize);
  YStringSet(const YStringSet&) = delete;
  YStringSet& operator=(const YStringSet&) = delete;

  // A zero-terminated copy, units from 256 up folded to their base letter's low byte. A borrowed
  // 8-bit constant already lives forever and comes back as it is. Raises "YStringSet failure" for
  // a text of 8192 units or more, which no page can hold.
  const char* Store(const YString& text);
  // Store(YString::AppendWithDash(first, YString::Literal(second))) with no joined text made: the
  // names a container gives the rows it takes over from its modules, from the modules' stored ones.
  const char* StoreWithDash(const YString& first, const char* second);
  // Whether the text lies in one of the set's pages (a borrowed constant does not).
  bool Holds(const char* text) const;

 private:
  struct Page {
    std::unique_ptr<char[]> bytes;
    std::int32_t size;
  };

  // Room for a text of length units and its zero in the last page, a new page when it is full.
  char* Room(std::int64_t length);
  // The text's units as Store writes them, without the zero.
  static void CopyEightBit(const YString& text, char* copy);

  std::vector<Page> pages;
  std::int32_t nextPageSize = kPageSize;
  // A new set counts its missing page as full, so the first text opens one.
  std::int32_t usedInLastPage = 0;
};
