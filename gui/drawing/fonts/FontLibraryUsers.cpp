/*
 * Counts the modules that hold the font library and runs the installed open step when the count
 * leaves zero and the close step when it returns there.
 */
#include "gui/drawing/fonts/FontLibraryUsers.h"

#include <atomic>

namespace {

std::atomic<std::int32_t> users{0};
// Constant-initialised, so a static initialiser elsewhere can install its steps without a later
// initialisation wiping them.
std::atomic<FontLibraryUsers::Step> openStep{nullptr};
std::atomic<FontLibraryUsers::Step> closeStep{nullptr};

}  // namespace

void FontLibraryUsers::Acquire() {
  // Modules come and go under the registry lock, so opening and closing never overlap.
  if (users.fetch_add(1) != 0) return;
  const Step open = openStep.load();
  if (open == nullptr) return;
  try {
    open();
  } catch (...) {
    // A failed opening gives its count back, so the next Acquire starts from zero and tries again.
    users.fetch_sub(1);
    throw;
  }
}

void FontLibraryUsers::Release() {
  if (users.fetch_sub(1) == 1) {
    const Step close = closeStep.load();
    if (close != nullptr) close();
  }
}

std::int32_t FontLibraryUsers::GetCount() { return users.load(); }

void FontLibraryUsers::SetSteps(Step open, Step close) {
  openStep.store(open);
  closeStep.store(close);
}
