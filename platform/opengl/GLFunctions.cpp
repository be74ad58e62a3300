#include "platform/opengl/GLFunctions.h"

#include <cassert>

namespace platform {

namespace {
// Only the GUI thread draws, so only it installs and reads the table.
const GLFunctions* table = nullptr;
}  // namespace

const GLFunctions& GL() {
  assert(table != nullptr);
  return *table;
}

bool HasGLFunctions() { return table != nullptr; }

void SetGLFunctions(const GLFunctions* functions) { table = functions; }

}  // namespace platform
