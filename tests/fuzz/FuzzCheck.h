#pragma once

// What a fuzz target demands of the code under test: a broken demand stops the run, so the fuzzer
// keeps the input that broke it.
#include <cstdlib>

inline void FuzzCheck(bool holds) {
  if (!holds) std::abort();
}
