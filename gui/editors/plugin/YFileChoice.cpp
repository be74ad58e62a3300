#include "gui/editors/plugin/YFileChoice.h"

#include <utility>

namespace {

YFileChoice::Chooser& InstalledChooser() {
  static YFileChoice::Chooser chooser;
  return chooser;
}

}  // namespace

bool YFileChoice::Run(YControl* owner, YString& path) const {
  const Chooser& chooser = InstalledChooser();
  return chooser && chooser(owner, *this, path);
}

YFileChoice::Chooser YFileChoice::SetChooser(Chooser chooser) { return std::exchange(InstalledChooser(), std::move(chooser)); }
