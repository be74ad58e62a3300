#pragma once

#include <atomic>
#include <cstdint>

// The product module factory of the host tests: counts the modules it makes and their
// initialisations, and raises instead of making one while asked to.
struct CountingModuleFactory {
  static std::atomic<std::int32_t> constructions;
  static std::atomic<std::int32_t> initializations;
  static std::atomic<std::int32_t> destructions;
  static std::atomic<bool> failing;

  static void Reset() {
    constructions = 0;
    initializations = 0;
    destructions = 0;
    failing = false;
  }
};
