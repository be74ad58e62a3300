#include "foundation/text/YStringSet.h"

#include <functional>

#include "foundation/system/YException.h"
#include "foundation/text/Folding.h"

const char* YStringSet::Store(const YString& text) {
  if (text.IsBorrowed()) return text.GetBorrowedText();
  const std::int32_t length = text.GetLength();
  if (length >= kPageSize) throw YException("YStringSet failure");
  if (usedInLastPage + length + 1 > kPageSize) {
    pages.push_back(std::make_unique<char[]>(kPageSize));
    usedInLastPage = 0;
  }
  char* copy = pages.back().get() + usedInLastPage;
  for (std::int32_t i = 0; i < length; ++i) copy[i] = static_cast<char>(CharToEightBit(text[i]));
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
