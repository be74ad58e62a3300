#include "foundation/text/YHashedName.h"

#include <type_traits>

#include "foundation/text/OneAtATimeHash.h"

namespace {

template <typename Unit>
std::uint32_t OneAtATime(const Unit* units, std::int32_t length) {
  return OneAtATimeHash(units, length, [](Unit unit) {
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
  });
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
