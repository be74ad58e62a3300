#include "gui/controls/base/YDesktop.h"

#include <atomic>
#include <cstdint>

namespace {

// Every style lookup asks for the desktop, and the cast is its costly part: each thread keeps its
// last answer, good while no desktop was made or deleted since (a root at a reused address).
std::atomic<std::uint32_t> desktopChanges{0};

struct LastDesktop {
  YModuleRootControl* root = nullptr;
  YDesktop* desktop = nullptr;
  std::uint32_t changes = 0;
};
thread_local LastDesktop last;

}  // namespace

YDesktop::YDesktop(YWindowsModule* module) : YControl(module) { desktopChanges.fetch_add(1); }

YDesktop::~YDesktop() { desktopChanges.fetch_add(1); }

YDesktop* YDesktop::Of(YWindowsModule* module) {
  if (module == nullptr) return nullptr;
  YModuleRootControl* root = module->GetRootControl();
  const std::uint32_t changes = desktopChanges.load();
  if (root != last.root || changes != last.changes) {
    last.desktop = dynamic_cast<YDesktop*>(root);
    last.root = root;
    last.changes = changes;
  }
  return last.desktop;
}
