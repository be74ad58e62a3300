/*
 * Gives a styled control its caption row and takes it away again. PrepareCaption hangs a
 * decoration on the control under kTag and creates the panel it points to; later calls find that
 * decoration and just refresh the buttons. ReleaseCaption takes the parts down, button links
 * first, and the two queries read the same attachments, answering null or 0 when there is no row.
 */
#include <memory>

#include "foundation/system/YException.h"

#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YCaptionButton.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

YCaptionDecoration* DecorationOf(const YControl& control) {
  return static_cast<YCaptionDecoration*>(control.GetAttachment(YCaptionDecoration::kTag));
}

}  // namespace

// The look is asked for only while there is no decoration, so a control without a look stays
// untouched, while one that already has its row goes straight to the button update.
void YStandardControlLooks::PrepareCaption(YTexturedStyle& style, YStyledControl& styled) {
  auto* control = dynamic_cast<YControl*>(&styled);
  if (control == nullptr) return;
  YCaptionDecoration* decoration = DecorationOf(*control);
  if (decoration == nullptr) {
    if (style.GetCaptionLook(control->GetLookKind(), control->GetCaptionType()) == nullptr) return;
    auto made = std::make_unique<YCaptionDecoration>();
    try {
      // The unique_ptr still owns the decoration during this call, so an exception frees it; the
      // release() below gives it up only once the control holds it.
      control->SetAttachment(YCaptionDecoration::kTag, made.get(), YControl::kOwned, true);
    } catch (const YException&) {
      // A full table: the control stays without caption row, and no other entry changes.
      return;
    }
    decoration = made.release();
    auto* panel = new YCaptionPanel(control);
    decoration->SetPanel(panel);
    panel->Events().DoubleClick.AddHandler(panel, &YCaptionPanel::OnCaptionDoubleClick);
    panel->GetPlaceholder().Events().RightClick.AddHandler(panel, &YCaptionPanel::OnCaptionRightClick);
    // The placeholder covers most of the row, so its double clicks count as the panel's.
    panel->GetPlaceholder().Events().DoubleClick.AddHandler(panel, &YCaptionPanel::OnCaptionDoubleClick);
  }
  if (decoration->GetPanel() != nullptr) decoration->UpdateCaptionButtons(*control);
}

void YStandardControlLooks::ReleaseCaption(YTexturedStyle&, YStyledControl& styled) {
  auto* control = dynamic_cast<YControl*>(&styled);
  if (control == nullptr) return;
  YCaptionDecoration* decoration = DecorationOf(*control);
  if (decoration == nullptr) return;
  const auto& objects = control->GetAttachedObjects();
  // Attached objects of other kinds are skipped. Holder and button pointer must both go before the
  // panel is deleted, or an info would still point at a button of the deleted row.
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
    auto* info = dynamic_cast<YButtonInfo*>(object->get());
    if (info == nullptr) continue;
    info->attachments.Release(YCaptionDecoration::kButtonHolderTag);
    info->button = nullptr;
  }
  delete decoration->GetPanel();
  // Cleared before the attachment goes, so the decoration no longer points to the deleted panel
  // when it is released.
  decoration->SetPanel(nullptr);
  control->ReleaseAttachment(YCaptionDecoration::kTag);
}

YStyledControl* YStandardControlLooks::GetCaptionButton(YStyledControl&, YAttachedObject* object) {
  auto* info = dynamic_cast<YButtonInfo*>(object);
  if (info == nullptr) return nullptr;
  auto* holder = static_cast<YCaptionButtonHolder*>(info->attachments.Get(YCaptionDecoration::kButtonHolderTag));
  return holder != nullptr ? holder->button : nullptr;
}

std::int32_t YStandardControlLooks::GetCaptionRowWidth(const YStyledControl& styled) {
  const auto* control = dynamic_cast<const YControl*>(&styled);
  YCaptionDecoration* decoration = control != nullptr ? DecorationOf(*control) : nullptr;
  if (decoration == nullptr || decoration->GetPanel() == nullptr) return 0;
  // Computed first, because the stored least width may date from an earlier text or set of
  // buttons.
  decoration->GetPanel()->ComputeMinimalSizes();
  return decoration->GetPanel()->GetMinimalSize().width;
}
