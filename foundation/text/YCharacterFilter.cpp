/*
 * Builds the four typing filters from one template, each pairing a unit test with a key-group
 * code, and publishes them as base-class references.
 */
#include "foundation/text/YCharacterFilter.h"

#include "foundation/text/AsciiUnits.h"

namespace {

// One filter from its test and its key-group code.
template <bool (*Test)(char16_t), std::uint8_t KeyGroups>
class UnitFilter final : public YCharacterFilter {
 public:
  // Looks at one unit only, so a text needs a call for each unit.
  bool Accept(const char16_t* unit) const override { return Test(*unit); }
  std::uint8_t GetKeyGroups() const override { return KeyGroups; }
};

bool AnyUnit(char16_t) { return true; }
bool LetterOrDigit(char16_t unit) { return IsAsciiLetter(unit) || IsAsciiDigit(unit); }
bool IntegerUnit(char16_t unit) { return unit == u'-' || IsAsciiDigit(unit); }
bool NumberUnit(char16_t unit) { return unit == u',' || unit == u'-' || unit == u'.' || IsAsciiDigit(unit); }

// 23 is 0x17: bits 0x01, 0x02, 0x04 and 0x10.
constinit const UnitFilter<AnyUnit, 23> anyText;
constinit const UnitFilter<LetterOrDigit, 3> letterDigit;
constinit const UnitFilter<IntegerUnit, 2> integer;
constinit const UnitFilter<NumberUnit, 6> number;

}  // namespace

// Bound by constant initialisation, so static initialisers elsewhere can use it.
const YCharacterFilter& YAnyTextFilter = anyText;
const YCharacterFilter& YLetterDigitFilter = letterDigit;
const YCharacterFilter& YIntegerFilter = integer;
const YCharacterFilter& YNumberFilter = number;
