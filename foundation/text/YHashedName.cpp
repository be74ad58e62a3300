#include "foundation/text/YHashedName.h"

#include <type_traits>

namespace {

template <typename Unit>
std::uint32_t OneAtATime(const Unit* units, std::int32_t length) {
  std::uint32_t h = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    std::uint32_t unit = static_cast<std::make_unsigned_t<Unit>>(units[i]);
    if (unit >= 'A' && unit <= 'Z') unit += 32;
    h += unit;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

}  // namespace

std::uint32_t YHashedName::HashUnits(const char* units, std::int32_t length) { return OneAtATime(units, length); }
std::uint32_t YHashedName::HashUnits(const char16_t* units, std::int32_t length) { return OneAtATime(units, length); }

YHashedName YHashedName::FromCString(const char* text) {
  YHashedName name;
  name.text.AssignLiteral(text);
  name.hash = HashOf(name.text);
  return name;
}

void YHashedName::Assign(const YString& name) {
  text = YShortString(name);
  hash = HashOf(text);
}

void YHashedName::AssignShort(const YShortString& name) {
  text = name;
  hash = HashOf(text);
}

std::int32_t YHashedName::Compare(const YHashedName& other) const {
  if (hash != other.hash) return static_cast<std::int32_t>(hash - other.hash);
  return text.CompareNoCase(other.text);
}
