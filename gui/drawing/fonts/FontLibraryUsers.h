#pragma once

#include <cstdint>

// The modules that hold the font library. The first acquisition opens it and the last release
// closes it, through the steps that the font layer installs; until it does only the count is kept.
class FontLibraryUsers {
 public:
  using Step = void (*)();

  static void Acquire();
  static void Release();
  static std::int32_t GetCount();
  static void SetSteps(Step open, Step close);
};
