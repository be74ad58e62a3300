#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The context menu a meter adds its items to; the GUI implements it over its pop-up menu.
class YMeterMenu {
 public:
  // icon: a standard icon id.
  virtual void AddItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command) = 0;

 protected:
  ~YMeterMenu() = default;
};
