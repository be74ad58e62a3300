/*
 * Routes dialog requests from lower layers to the framework's own boxes. An object registers
 * itself with three services and installs the message box presenter, then puts the previous ones
 * back when destroyed, so several such objects must go in the reverse order of their making.
 * Requests first look for a parent control and fall back to a log entry or a fixed answer when
 * there is none. Message boxes asked for on another thread pass through a locked queue and reach
 * the presenter again on the GUI thread.
 */
#include "gui/controls/dialogs/YFrameworkDialogs.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "foundation/events/YEvent.h"
#include "foundation/system/Diagnostics.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/windows/YWindows.h"

namespace {

std::atomic<YFrameworkDialogs*> installedDialogs{nullptr};

// Boxes asked for on other threads wait here for the GUI thread.
class PendingBoxes : public YTrackedObject {
 public:
  PendingBoxes() { event.AddHandler(this, &PendingBoxes::ShowAll); }

  void Add(const YString& text) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      texts.push_back(text);
    }
    YEventRecord record;
    // Each text posts its own event, but one ShowAll may empty the whole queue; the events after
    // it then find nothing and return.
    event.Post(&GlobalEventQueue(), record);
  }

 private:
  void ShowAll(YEventRecord&) {
    for (;;) {
      YString text;
      {
        // The lock covers only taking the text out, as holding it during a modal box would block
        // the threads calling Add. The text leaves the queue before its box shows, so a nested
        // ShowAll cannot show it twice.
        const std::lock_guard<std::mutex> hold(lock);
        if (texts.empty()) return;
        text = texts.front();
        texts.pop_front();
      }
      ShowMessageBox(text);
    }
  }

  std::mutex lock;
  std::deque<YString> texts;
  YEventOf<YEventRecord> event;
};

PendingBoxes& Pending() {
  static PendingBoxes* boxes = new PendingBoxes;  // outlives every thread that may post
  return *boxes;
}

bool OnGUIThread() {
  YWindows* windows = YWindows::Get();
  YWindowSystem* system = windows != nullptr ? windows->GetWindowSystem() : nullptr;
  // Without a window system the answer is no.
  return system != nullptr && system->IsGUIThread();
}

}  // namespace

YFrameworkDialogs::YFrameworkDialogs(YWindowsModule& module)
    : YInformationDialogService(module),
      module(module),
      previousControlDialogs(GetControlDialogService()),
      previousDialogs(SetDialogService(this)),
      previousTextEntry(GetTextEntryService()),
      previousPresenter(nullptr) {
  SetControlDialogService(this);
  SetTextEntryService(this);
  // Stored before the presenter is installed, because PresentMessageBox reads it and only logs
  // while it is null.
  installedDialogs.store(this, std::memory_order_release);
  previousPresenter = SetMessageBoxPresenter(&YFrameworkDialogs::PresentMessageBox);
}

YFrameworkDialogs::~YFrameworkDialogs() {
  SetMessageBoxPresenter(previousPresenter);
  YFrameworkDialogs* self = this;
  // Clears the pointer only while it still names this object. A failed exchange writes the current
  // value into its first argument, hence the local copy.
  installedDialogs.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  SetTextEntryService(previousTextEntry);
  SetDialogService(previousDialogs);
  SetControlDialogService(previousControlDialogs);
}

YControl* YFrameworkDialogs::GetParent(YControl* owner) const {
  return owner != nullptr ? owner : YDesktop::Of(&module);
}

void YFrameworkDialogs::ShowErrorBox(YControl* owner, const YString& text) {
  YControl* parent = GetParent(owner);
  if (parent == nullptr) return LogDiagnostic(text);
  ::ShowErrorBox(parent, YCaptionRef(text, YCaption::kSingleLineCentred), YString());
}

std::int32_t YFrameworkDialogs::AskQuestion(YControl* owner, const YCaptionRef& question) {
  YControl* parent = GetParent(owner);
  // With no parent nothing can be asked and the answer counts as yes.
  if (parent == nullptr) return 1;
  // The leading :: is needed, since the plain name would find this method and not the free
  // function.
  return ::AskQuestion(parent, question, true, YString()) ? 1 : 2;
}

bool YFrameworkDialogs::ShowEditDialogMultiLine(const YString& title, YString& text) {
  YControl* parent = GetParent(nullptr);
  if (parent == nullptr) return false;
  return ::ShowEditDialogMultiLine(parent, title, text, true, nullptr, false);
}

std::unique_ptr<YTextEntryDialog> YFrameworkDialogs::CreateTextEntry(const YTextEntryRequest& request) {
  YControl* parent = GetParent(request.owner);
  if (parent == nullptr) return nullptr;
  return CreateEditDialogEntry(parent, request);
}

void YFrameworkDialogs::PresentMessageBox(const YString& text) {
  YFrameworkDialogs* dialogs = installedDialogs.load(std::memory_order_acquire);
  if (dialogs == nullptr) return LogDiagnostic(text);
  if (!OnGUIThread()) {
    LogDiagnostic(text);
    Pending().Add(text);
    return;
  }
  YControl* parent = dialogs->GetParent(nullptr);
  if (parent == nullptr) return LogDiagnostic(text);
  ShowMessageWithButton(parent, YString(), text, YMessageIcon::kExclamation, YString::Literal("Ok"));
}
