#include "files/selector/SystemFileDialog.h"

#include <memory>
#include <utility>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/LoadAudioFile.h"
#include "files/selector/FileSelectionBody.h"
#include "files/selector/SelectorTexts.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/windows/YWindows.h"

namespace {

using selector_texts::Literal;

void AppendText(std::u16string& text, const YString& part) {
  for (std::int32_t i = 0; i < part.GetLength(); ++i) text.push_back(part[i]);
}

// The framework's own window in the same mode over the same filters; it remembers its folder
// under one identifier for every such dialog.
YString RunSelectionWindow(const YSystemFileDialogRequest& request) {
  YFileFilterList none;
  YFileSelectionWindow window(request.parent, Literal("SystemDialog"), request.save, request.title,
                              request.filters != nullptr ? *request.filters : none, YString(),
                              YFileSelector::kStandardFlags);
  if (RunModal(window) != 1) return {};
  return GetChosenFilePath(window);
}

// A long file keeps the busy cursor up; the one before comes back on every way out.
class BusyWhileLoading {
 public:
  BusyWhileLoading() : windows(YWindows::Get()) {
    if (windows == nullptr) return;
    before = windows->GetBusyCursor();
    windows->BeginBusyCursor();
  }
  ~BusyWhileLoading() {
    if (windows == nullptr) return;
    YBusyCursorSaver saver;
    saver.saved = before;
    windows->RestoreBusyCursor(saver);
  }
  BusyWhileLoading(const BusyWhileLoading&) = delete;
  BusyWhileLoading& operator=(const BusyWhileLoading&) = delete;

 private:
  YWindows* windows;
  std::int32_t before = -1;
};

SystemFileDialogRunner& InstalledRunner() {
  static SystemFileDialogRunner runner;
  return runner;
}

}  // namespace

std::u16string BuildFileDialogFilterText(const YFileFilterList* filters) {
  std::u16string text;
  if (filters == nullptr || filters->GetCount() == 0) {
    text = u"All files";
    text.push_back(0);
    text += u"*.*";
    text.push_back(0);
    text.push_back(0);
    return text;
  }
  for (std::int32_t i = 0; i < filters->GetCount(); ++i) {
    const YFileFilter& filter = (*filters)[i];
    AppendText(text, filter.GetName());
    text.push_back(0);
    const YStringList& patterns = filter.GetPatterns();
    for (std::int32_t j = 0; j < patterns.GetCount(); ++j) {
      if (j > 0) text.push_back(u';');
      text += u"*.";
      AppendText(text, patterns[j]);
    }
    text.push_back(0);
  }
  text.push_back(0);
  return text;
}

SystemFileDialogRunner SetSystemFileDialogRunner(SystemFileDialogRunner runner) {
  return std::exchange(InstalledRunner(), std::move(runner));
}

YString ShowSystemFileDialog(YControl* parent, bool save, const YString& title, const YFileFilterList* filters) {
  YSystemFileDialogRequest request;
  request.parent = parent;
  request.save = save;
  request.title = title;
  request.filters = filters;
  request.filterText = BuildFileDialogFilterText(filters);
  request.flags = save ? YSystemFileDialogRequest::kSaveFlags : YSystemFileDialogRequest::kOpenFlags;
  const SystemFileDialogRunner& runner = InstalledRunner();
  return runner ? runner(request) : RunSelectionWindow(request);
}

bool LoadAudioFileDialog(YControl* parent, YSampleBuffer& buffer, const YString& title, const YString& identifier,
                         YString* chosenPath, const YString& rootPath) {
  const YString shownTitle = title.IsEmpty() ? Literal("Load audio file") : title;
  const YString id = identifier.IsEmpty() ? Literal("LoadAudio") : identifier;
  auto window = std::make_unique<YFileSelectionWindow>(parent, id, false, shownTitle, AudioFileFilters(), rootPath,
                                                       YFileSelector::kStandardFlags);
  if (RunModal(*window) != 1) return false;
  const YString path = GetChosenFilePath(*window);
  window.reset();
  if (chosenPath != nullptr) *chosenPath = path;
  try {
    BusyWhileLoading busy;
    LoadAudioFile(buffer, path);
  } catch (const YException&) {
    ShowErrorBox(parent,
                 YCaptionRef(StartFormat(Literal("Error loading file \"{0}\".")).ArgString(path).GetResult(),
                             YCaption::kSingleLineCentred),
                 YString());
    return false;
  }
  buffer.SetName(path);
  return true;
}
