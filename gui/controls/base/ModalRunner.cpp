/*
 * Keeps one replaceable runner in a function-local static, created on first use, and prefers it to
 * a control's own loop.
 */
#include "gui/controls/base/ModalRunner.h"

#include <utility>

namespace {

ModalRunner& InstalledRunner() {
  static ModalRunner runner;
  return runner;
}

}  // namespace

ModalRunner SetModalRunner(ModalRunner runner) {
  // Taken out before the assignment below overwrites it.
  ModalRunner previous = std::move(InstalledRunner());
  InstalledRunner() = std::move(runner);
  return previous;
}

std::int32_t RunModalControl(YControl& modal, const std::function<std::int32_t()>& ownLoop) {
  const ModalRunner& runner = InstalledRunner();
  return runner ? runner(modal) : ownLoop();
}
