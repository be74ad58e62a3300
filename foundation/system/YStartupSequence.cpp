#include "foundation/system/YStartupSequence.h"

void YStartupSequence::Run(const char* step, Action start, Action teardown) {
  if (observer != nullptr) observer(step, false);
  // Room first, so a step that was built always has its teardown kept.
  names.reserve(names.size() + 1);
  teardowns.reserve(teardowns.size() + 1);
  if (start != nullptr) start();
  names.push_back(step);
  teardowns.push_back(teardown);
}

void YStartupSequence::TearDown() {
  while (!teardowns.empty()) {
    const char* step = names.back();
    const Action teardown = teardowns.back();
    names.pop_back();
    teardowns.pop_back();
    if (observer != nullptr) observer(step, true);
    if (teardown != nullptr) teardown();
  }
}
