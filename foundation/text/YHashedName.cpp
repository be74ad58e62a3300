#include "foundation/text/YHashedName.h"

#include "foundation/text/OneAtATimeHash.h"

std::uint32_t YHashedName::HashUnits(const char* units, std::int32_t length) { return HashBytes(units, length); }
std::uint32_t YHashedName::HashUnits(const char16_t* units, std::int32_t length) {
  return OneAtATimeHash(units, length, [](char16_t unit) { return static_cast<std::uint32_t>(unit); });
}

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
  // A found name is most often spelt as the key: no folding needed for that.
  return text == other.text ? 0 : text.CompareNoCase(other.text);
}
