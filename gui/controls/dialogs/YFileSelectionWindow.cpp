/*
 * Opens a window for choosing a file but leaves its contents to a replaceable body, held in one
 * shared pointer with an empty body as the fallback. The constructor creates the window, copies
 * the filters and then lets the body build. The body may hand over parts that are saved and loaded
 * along with the window, and a choice goes out through PostChosen.
 */
#include "gui/controls/dialogs/YFileSelectionWindow.h"

#include <atomic>

#include "foundation/text/YStringList.h"
#include "foundation/events/YEventQueue.h"
#include "gui/controls/base/YDesktop.h"

namespace {

struct NeutralBody final : YFileSelectionBody {
  void Build(YFileSelectionWindow&, bool, const YString&, std::uint32_t) override {}
};

NeutralBody neutral;
YFileSelectionBody* installed = nullptr;

YString WindowName(const YString& identifier) {
  YString name = YString::Literal("File_");
  name.Append(identifier);
  return name;
}

}  // namespace

// The pointer is not owned, so the body must live until another one or null is set.
void SetFileSelectionBody(YFileSelectionBody* body) { installed = body; }

YFileSelectionBody& GetFileSelectionBody() { return installed != nullptr ? *installed : neutral; }

YFileSelectionWindow::YFileSelectionWindow(YControl* parent, const YString& identifier, bool save,
                                           const YString& title, const YFileFilterList& offered,
                                           const YString& startPath, std::uint32_t flags)
    : YControl(YDesktop::WindowContextOf(parent), WindowName(identifier)) {
  YControl* owner = parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr;
  CreateTopLevelWindow(owner, title, false, {}, {}, false);
  for (std::int32_t i = 0; i < offered.GetCount(); ++i) {
    YString patterns;
    const YStringList& given = offered[i].GetPatterns();
    for (std::int32_t j = 0; j < given.GetCount(); ++j) {
      // Joins the patterns of one filter into a single string: "*.wav" and "*.aif" become
      // "*.wav;*.aif".
      if (j > 0) patterns.Append(u';');
      patterns.Append(given[j]);
    }
    filters.Add(offered[i].GetName(), patterns);
  }
  // Comes last, so that the body finds the window created and GetFilters filled.
  GetFileSelectionBody().Build(*this, save, startPath, flags);
}

bool YFileSelectionWindow::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  // Parts stay null when the body sets none, as with the neutral one.
  if (parts != nullptr) parts->SaveState(node);
  return true;
}

void YFileSelectionWindow::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  if (parts != nullptr) parts->LoadState(node);
}

void YFileSelectionWindow::PostChosen() {
  Post(Events().Changed);
  YControlEventArgs args;
  args.control = this;
  resultEvent.Post(&GlobalEventQueue(), args);
}
