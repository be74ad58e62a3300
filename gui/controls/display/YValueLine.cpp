/*
 * Replaces each line within its own storage, so the array's addresses stay the same.
 */
#include "gui/controls/display/YValueLine.h"

#include <memory>
#include <new>

void ConstructValueLines(YValueLines& target) {
  for (YValueLine& line : target) {
    std::destroy_at(&line);
    ::new (static_cast<void*>(&line)) YValueLine();
  }
}
