#pragma once

#include <cstdint>

// Restricts what may be typed into a text: parameters, edit boxes, text-entry dialogs and the
// on-screen keyboard share the four constant filters below. The tests compare unit values only, so
// no letter or digit outside ASCII passes.
class YCharacterFilter {
 public:
  virtual bool Accept(const char16_t* unit) const = 0;
  // Which key groups an on-screen keyboard offers: 0x01 or 0x08 letters, 0x02 numbers.
  virtual std::uint8_t GetKeyGroups() const = 0;

 protected:
  ~YCharacterFilter() = default;
};

// Every unit (key groups 23).
extern const YCharacterFilter& YAnyTextFilter;
// 'A' to 'Z', 'a' to 'z', '0' to '9' (key groups 3).
extern const YCharacterFilter& YLetterDigitFilter;
// '-' and '0' to '9' (key groups 2).
extern const YCharacterFilter& YIntegerFilter;
// '0' to '9', ',', '-' and '.', anywhere and any number of times (key groups 6).
extern const YCharacterFilter& YNumberFilter;
