#include "foundation/text/YStringSet.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/system/YException.h"
#include "foundation/text/DashJoin.h"
#include "foundation/text/Folding.h"
#include "foundation/text/UnitWords.h"

YStringSet::YStringSet(std::int32_t firstPageSize) : nextPageSize(std::clamp(firstPageSize, 1, kPageSize)) {}

const char* YStringSet::Store(const YString& text) {
  if (text.IsBorrowed()) return text.GetBorrowedText();
  const std::int32_t length = text.GetLength();
  char* copy = Room(length);
  CopyEightBit(text, copy);
  copy[length] = 0;
  return copy;
}

const char* YStringSet::StoreWithDash(const YString& first, const char* second) {
  const std::size_t secondLength = std::strlen(second);
  if (first.IsEmpty()) return Store(YString::Literal(second));
  if (secondLength == 0) return Store(first);
  const std::int32_t end = first.GetLength();
  const bool dash = dash_join::NeedsSeparator(first);
  const std::int32_t start = end + (dash ? dash_join::kSeparatorLength : 0);
  char* copy = Room(static_cast<std::int64_t>(start) + static_cast<std::int64_t>(secondLength));
  CopyEightBit(first, copy);
  if (dash) std::memcpy(copy + end, dash_join::kSeparator, dash_join::kSeparatorLength);
  std::memcpy(copy + start, second, secondLength + 1);
  return copy;
}

char* YStringSet::Room(std::int64_t length) {
  if (length >= kPageSize) throw YException("YStringSet failure");
  const auto needed = static_cast<std::int32_t>(length) + 1;
  if (pages.empty() || usedInLastPage + needed > pages.back().size) {
    std::int32_t size = nextPageSize;
    while (size < needed) size *= 2;
    size = std::min(size, kPageSize);
    pages.push_back(Page{std::make_unique<char[]>(static_cast<std::size_t>(size)), size});
    nextPageSize = std::min(2 * size, kPageSize);
    usedInLastPage = 0;
  }
  char* room = pages.back().bytes.get() + usedInLastPage;
  usedInLastPage += needed;
  return room;
}

void YStringSet::CopyEightBit(const YString& text, char* copy) {
  const std::int32_t length = text.GetLength();
  if (text.IsBorrowed()) {
    std::memcpy(copy, text.GetBorrowedText(), static_cast<std::size_t>(length));
    return;
  }
  const char16_t* units = text.GetUnits();
  std::int32_t i = 0;
  // Units below 256 are their own byte: four at a time while a word holds only such units.
  for (; i + 4 <= length; i += 4) {
    const std::uint64_t word = UnitWords::Read(units + i);
    if ((word & 0xFF00FF00FF00FF00u) != 0) break;
    UnitWords::PutLowBytes(word, reinterpret_cast<std::uint8_t*>(copy + i));
  }
  for (; i < length; ++i) copy[i] = static_cast<char>(CharToEightBit(units[i]));
}

bool YStringSet::Holds(const char* text) const {
  // std::less orders pointers into different pages as well.
  const std::less<const char*> before;
  for (const Page& page : pages) {
    if (!before(text, page.bytes.get()) && before(text, page.bytes.get() + page.size)) return true;
  }
  return false;
}
