#pragma once

// What a fuzz target demands of the code under test: a broken demand stops the run, so the fuzzer
// keeps the input that broke it.
#include <cstdlib>

#include "foundation/system/YException.h"

inline void FuzzCheck(bool holds) {
  if (!holds) std::abort();
}

// Runs the action; a YException is an accepted answer to bad input.
template <class Action>
void Guarded(Action action) {
  try {
    action();
  } catch (const YException&) {
  }
}
