#include "files/selector/ListingCursor.h"

#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace {

constexpr auto kFrame = std::chrono::milliseconds(16);

void RefreshCursor(YWindows& windows) {
  if (YWindowSystem* system = windows.GetWindowSystem())
    if (YWindowClient* foreground = system->GetForegroundControl()) foreground->UpdateMouseHover();
}

}  // namespace

void YListingCursor::CheckTime() {
  if (std::chrono::steady_clock::now() - start < kFrame) return;
  YWindows* windows = YWindows::Get();
  if (windows == nullptr) return;
  shown = true;
  saved = windows->GetBusyCursor();
  windows->BeginBusyCursor();
  RefreshCursor(*windows);
}

YListingCursor::~YListingCursor() {
  if (!shown) return;
  YWindows* windows = YWindows::Get();
  if (windows == nullptr) return;
  if (saved == -1) windows->EndBusyCursor();
  RefreshCursor(*windows);
}
