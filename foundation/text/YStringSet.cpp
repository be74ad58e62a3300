#include "foundation/text/YStringSet.h"

#include <functional>

#include "foundation/system/YException.h"
#include "foundation/text/Folding.h"
#include "foundation/text/UnitWords.h"

const char* YStringSet::Store(const YString& text) {
  if (text.IsBorrowed()) return text.GetBorrowedText();
  const std::int32_t length = text.GetLength();
  if (length >= kPageSize) throw YException("YStringSet failure");
  if (usedInLastPage + length + 1 > kPageSize) {
    pages.push_back(std::make_unique<char[]>(kPageSize));
    usedInLastPage = 0;
  }
  char* copy = pages.back().get() + usedInLastPage;
  const char16_t* units = text.GetUnits();
  std::int32_t i = 0;
  // Units below 256 are their own byte: four at a time while a word holds only such units.
  for (; i + 4 <= length; i += 4) {
    const std::uint64_t word = UnitWords::Read(units + i);
    if ((word & 0xFF00FF00FF00FF00u) != 0) break;
    UnitWords::PutLowBytes(word, reinterpret_cast<std::uint8_t*>(copy + i));
  }
  for (; i < length; ++i) copy[i] = static_cast<char>(CharToEightBit(units[i]));
  copy[length] = 0;
  usedInLastPage += length + 1;
  return copy;
}

bool YStringSet::Holds(const char* text) const {
  // std::less orders pointers into different pages as well.
  const std::less<const char*> before;
  for (const auto& page : pages) {
    if (!before(text, page.get()) && before(text, page.get() + kPageSize)) return true;
  }
  return false;
}
