#include "gui/controls/standard/YInformationDialogService.h"

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/base/YDesktopControl.h"
#include "gui/controls/standard/YInformationViewer.h"

namespace {

// Tells whether a window went away while its modal loop ran (a host may destroy it).
struct DestroyedWatch : YTrackedObject {
  explicit DestroyedWatch(YControl& window) { window.Events().Destroyed.AddHandler(this, &DestroyedWatch::OnDestroyed); }
  std::int32_t OnDestroyed(YControlEventArgs&) { return destroyed = true, 0; }
  bool destroyed = false;
};

constexpr std::int32_t kAccepted = 1;

bool ShowViewer(YWindowsModule& module, YControl* owner, const YString& title, const YString& text, bool withOk,
                const YCaptionRef& first) {
  YControl* parent = owner != nullptr ? owner : YDesktopControl::Of(&module);
  if (parent == nullptr) return false;
  auto* viewer = new YInformationViewer(parent, YString::Literal("InformationViewer"),
                                        YCaptionRef(text, YCaption::kSingleLineCentred), title, withOk, first,
                                        YCaptionRef());
  DestroyedWatch watch(*viewer);
  const std::int32_t result = viewer->ShowModal();
  if (!watch.destroyed) delete viewer;
  return result == kAccepted;
}

}  // namespace

bool YInformationDialogService::ShowTextDialog(const YString& title, const YString& text, const YString& extraButton) {
  if (extraButton.IsEmpty()) return ShowViewer(module, owner, title, text, false, YCaptionRef());
  return ShowViewer(module, owner, title, text, true, YCaptionRef(extraButton, YCaption::kSingleLineCentred));
}

void YInformationDialogService::ShowInformation(const YString& title, const YString& text) {
  ShowViewer(module, owner, title, text, false, YCaptionRef());
}
