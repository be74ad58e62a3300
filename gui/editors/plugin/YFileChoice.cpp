/*
 * Routes file choices through one replaceable, process-wide function: Run calls the one SetChooser
 * installed last, and ChooseInFrameworkWindow can be installed as that function.
 */
#include "gui/editors/plugin/YFileChoice.h"

#include <utility>

#include "files/selector/FileSelectionBody.h"
#include "files/selector/SystemFileDialog.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "gui/controls/dialogs/YModalRun.h"

namespace {

YFileChoice::Chooser& InstalledChooser() {
  static YFileChoice::Chooser chooser;
  return chooser;
}

}  // namespace

bool YFileChoice::Run(YControl* owner, YString& path) const {
  const Chooser& chooser = InstalledChooser();
  // Calling an empty std::function throws, so it is tested first and reads as a cancel.
  return chooser && chooser(owner, *this, path);
}

YFileChoice::Chooser YFileChoice::SetChooser(Chooser chooser) { return std::exchange(InstalledChooser(), std::move(chooser)); }

bool YFileChoice::ChooseInFrameworkWindow(YControl* owner, const YFileChoice& choice, YString& path) {
  YFileFilterList filters;
  filters.Add(choice.filterName, choice.filterPattern);
  if (choice.windowId.IsEmpty()) {
    // An empty result counts as a cancel and has by then overwritten path; the window branch below
    // leaves path alone unless the modal run returns 1.
    path = ShowSystemFileDialog(owner, choice.save, choice.title, &filters);
    return !path.IsEmpty();
  }
  YFileSelectionWindow window(owner, choice.windowId, choice.save, choice.title, filters, YString(),
                              YFileSelector::kStandardFlags);
  if (RunModal(window) != 1) return false;
  path = GetChosenFilePath(window);
  return true;
}
