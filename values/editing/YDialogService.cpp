/*
 * Answers dialog requests without a window system and holds the pointer to the service in use.
 * While that pointer is null, GetDialogService falls back to the static headless object, so
 * callers get a reference even before any SetDialogService call.
 */
#include "values/editing/YDialogService.h"

#include <atomic>

#include "foundation/system/Diagnostics.h"
#include "foundation/system/MessageBox.h"

namespace {

void Report(const YString& title, const YString& text) {
  YString line = title.IsEmpty() ? YString("Information") : title;
  line.Append(YString(": "));
  line.Append(text);
  LogDiagnostic(line);
  // Standard error until the window system installs a presenter of its own.
  ShowMessageBox(line);
}

YDialogService headless;
std::atomic<YDialogService*> installed{nullptr};

}  // namespace

bool YDialogService::ShowTextDialog(const YString& title, const YString& text, const YString&) {
  Report(title, text);
  return false;
}

void YDialogService::ShowInformation(const YString& title, const YString& text) { Report(title, text); }

// Leaves text as it came; false tells the caller that nothing was confirmed.
bool YDialogService::ShowEditDialogMultiLine(const YString& title, YString& text) {
  Report(title, text);
  return false;
}

void YDialogService::ShowWarning(const YString& text) {
  LogDiagnostic(text);
  ShowMessageBox(text);
}

YDialogService& GetDialogService() {
  YDialogService* service = installed.load(std::memory_order_acquire);
  return service != nullptr ? *service : headless;
}

// The release half pairs with the acquire load in GetDialogService, so a service set up before
// this call is seen complete. The replaced service is not deleted here.
YDialogService* SetDialogService(YDialogService* service) {
  return installed.exchange(service, std::memory_order_acq_rel);
}
