/*
 * Builds the row of buttons in a control's caption strip and keeps it in step with the control.
 * UpdateCaptionButtons places the panel, discards the old row and fills a new one, first from the
 * attached descriptions and then with the standard buttons. Both kinds go through ShowButton,
 * which creates a button on first use and reuses it on later updates. The panel starts out null
 * and must be set before an update.
 */
#include "gui/controls/looks/YCaptionDecoration.h"

#include <algorithm>
#include <vector>

#include "foundation/math/ByteBits.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YCaptionButton.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/controls/looks/YCaptionRowLayout.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YTexturedLooks.h"

namespace {

// Standard icons of the caption buttons.
constexpr std::uint32_t kCollapseIcon = 31;
constexpr std::uint32_t kMinimizeIcon = 29;
constexpr std::uint32_t kMaximizeIcon = 33;

// Caption-bar button flags of a control.
constexpr std::uint8_t kCloseButton = 0x01;
constexpr std::uint8_t kMaximizeButton = 0x02;
constexpr std::uint8_t kMinimizeButton = 0x04;

// A window inside a host's window, or a dialog whose owners lead into one, cannot be minimised.
bool CanMinimize(const YControl& control) {
  // The walk goes from the control's window through the owners for as long as each step is a
  // dialog. A dialog owned by a dialog owned by an embedded window therefore gives false, while a
  // window that is neither embedded nor a dialog ends the walk with true.
  for (const YControl* step = control.GetWindow(); step != nullptr;
       step = step->HasFlag(flags::kDialog) && step->GetOwnerWindow() != nullptr ? step->GetOwnerWindow()->GetWindow()
                                                                                : nullptr)
    if (step->HasFlag(flags::kEmbedded)) return false;
  return true;
}

}  // namespace

YCaptionButton::YCaptionButton(YCaptionPanel* panel, const YString& name, const YCaptionRef& caption)
    : YButton(panel, name, caption), panel(panel) {}

YCaptionButtonHolder::~YCaptionButtonHolder() { delete button; }

// A hidden button is neither added to the row nor counted. The settings taken from the description
// are applied only when the button is made; a later call refreshes the caption, visibility, colour
// and spacer. The result is true only for a new button, so that the caller can do its own one-time
// setup.
bool YCaptionDecoration::ShowButton(YCaptionButton*& slot, bool show, const YString& name, const YCaptionRef& caption,
                                    Handler click, Handler rightClick, bool addSpacer, YButtonInfo* description) {
  if (!show) {
    if (slot != nullptr) slot->SetVisible(false);
    return false;
  }
  bool made = false;
  if (slot != nullptr) {
    slot->SetText(caption);
    slot->SetVisible(true);
  } else {
    auto* button = new YCaptionButton(panel, name, caption);
    slot = button;
    made = true;
    button->SetControlType(style::kLookCaptionButton);
    if (description != nullptr && (description->stateFlags & YButtonInfo::kNoBackground) != 0) {
      button->SetControlType(style::kLookNoBackground);
      button->SetBackground(0);
    }
    button->SetFlag(flags::kTabStop, false);
    button->SetLayoutRatio(0, button->GetLayoutRatioY());
    if (description != nullptr) {
      const std::uint8_t styleBits = description->styleFlags;
      button->SetCaptionOpacity((styleBits & YButtonInfo::kOpaqueCaption) != 0 ? 255 : 180);
      button->SetLayoutRatio(description->layoutRatio, button->GetLayoutRatioY());
      button->SetMinimalClientSize({description->minimalWidth, button->GetMinimalClientSize().height});
      button->SetMaximalSize({description->maximalWidth, button->GetMaximalSize().height});
      button->SetFlag(flags::kUpperCase, (styleBits & YButtonInfo::kUpperCase) != 0);
      // Without kAutoMinimalSize both detect flags are cleared before ComputeMinimalSizes runs,
      // after the description's own minimal width was set.
      if ((styleBits & YButtonInfo::kAutoMinimalSize) == 0) {
        button->SetFlag(flags::kDetectMinimalWidth, false);
        button->SetFlag(flags::kDetectMinimalHeight, false);
      }
      if ((styleBits & YButtonInfo::kShowsIcon) != 0) button->SetIcon(description->GetIconCaption());
    }
    button->ComputeMinimalSizes();
    // Handlers are added only to a new button; adding them on each update would make one click run
    // them several times.
    if (click != nullptr) button->AddActionHandler(panel, click);
    if (rightClick != nullptr) button->Events().RightClick.AddHandler(panel, rightClick);
  }
  // The row is found as the panel's last layout, so it has to exist before the first button is
  // shown. With no layout the button is still shown and counted, but placed in no row.
  if (!panel->GetLayouts().empty()) panel->GetLayouts().back()->AddControl(*slot);
  slot->SetColorize(panel->GetColorize());
  ++placedCount;
  if (addSpacer) {
    YControl* spacer = slot->GetSpacer();
    // The spacer is made once and kept with its button. A later update without a spacer hides it
    // instead of deleting it.
    if (spacer == nullptr) {
      spacer = new YControl(panel, YString());
      spacer->SetControlType(style::kLookEmpty);
      spacer->SetMinimalClientSize({8, 1});
      spacer->SetLayoutRatio(0, 0);
      spacer->ComputeMinimalSizes();
      slot->SetSpacer(spacer);
    }
    spacer->SetVisible(true);
    if (!panel->GetLayouts().empty()) panel->GetLayouts().back()->AddControl(*spacer);
  } else if (YControl* spacer = slot->GetSpacer()) {
    spacer->SetVisible(false);
  }
  return made;
}

void YCaptionDecoration::ShowDescriptionButton(YControl& c, YButtonInfo& info) {
  auto* holder = static_cast<YCaptionButtonHolder*>(info.attachments.Get(kButtonHolderTag));
  if (holder == nullptr) {
    // The local pointer keeps ownership until the insert succeeds, so a refused holder is freed on
    // return. After that the description's table owns it.
    auto fresh = std::make_unique<YCaptionButtonHolder>();
    // A description whose eight entries all hold other tags gets no button.
    if (!info.attachments.Insert(kButtonHolderTag, fresh.get(), YAttachmentTable<8>::kOwned, true)) return;
    holder = fresh.release();
  }
  // Read before ShowButton raises the count, so the first button placed never gets a spacer.
  const bool spacer = placedCount > 0 && (info.styleFlags & YButtonInfo::kSpacerBefore) != 0;
  // The button is always requested as shown, so an invisible description still takes its place in
  // the row and the count. Its real visibility is set further down, after ShowButton has made the
  // button visible.
  const bool made = ShowButton(holder->button, true, info.name, info.GetCaption(), &YCaptionPanel::OnAttachedClick,
                               nullptr, spacer, &info);
  YCaptionButton& button = *holder->button;
  button.SetAttachment(kDescriptionTag, &info, YControl::kBorrowed, false);
  info.button = &button;

  const std::uint8_t stateBits = info.stateFlags;
  const std::uint8_t styleBits = info.styleFlags;
  button.SetHelpText(info.helpText);
  button.SetVisible((stateBits & YButtonInfo::kVisible) != 0);
  bool enabled = (stateBits & YButtonInfo::kEnabled) != 0;
  // This can only take the enabled state away: an enabled description with this bit is disabled
  // while the control lacks kChildrenInherit.
  if ((stateBits & YButtonInfo::kEnabledWhileRestored) != 0) {
    enabled = enabled && c.HasFlag(flags::kChildrenInherit);
  }
  button.SetEnabled(enabled);
  std::uint8_t buttonFlags = button.GetStateFlags();
  SetByteBits(buttonFlags, YButton::kPressedByKey, (stateBits & YButtonInfo::kPressedByKey) != 0);
  SetByteBits(buttonFlags, YButton::kUseWideCaption, (stateBits & YButtonInfo::kUseWideCaption) != 0);
  button.SetStateFlags(buttonFlags);
  button.SetColorize(info.GetColor());
  // Every input the button receives reaches the description's event.
  if (made) button.Events().Input.AddHandler(&info.Input, &YEventOf<YControlInputArgs>::Forward);

  if ((stateBits & YButtonInfo::kSwitchable) != 0) {
    buttonFlags = button.GetStateFlags();
    SetByteBits(buttonFlags, YButton::kSwitchable, true);
    SetByteBits(buttonFlags, YButton::kUnswitchable, (styleBits & YButtonInfo::kUnswitchable) != 0);
    SetByteBits(buttonFlags, YButton::kClickToggles, (stateBits & YButtonInfo::kClickToggles) != 0);
    button.SetStateFlags(buttonFlags);
    if ((styleBits & YButtonInfo::kShowsSwitchedCaption) != 0) {
      button.SetSwitchedCaption(info.GetSwitchedCaption());
    } else {
      // The button is reused between updates, so a switched caption from an earlier one has to be
      // removed.
      button.ClearSwitchedCaption();
    }
    button.LinkSwitchedFlag(info.GetSwitchedState());
  }
  button.SetAlternateCaption(info.GetAlternateCaption());
  button.LinkAlternateFlag(info.alternateState);
}

void YCaptionDecoration::UpdateCaptionButtons(YControl& c) {
  const YCaptionLook* look = c.GetCaptionType() != 0 ? YCaptionPanel::FindCaptionLook(c) : nullptr;
  // Without a caption look only the panel is hidden. The buttons and the row stay as they were
  // until a later update rebuilds them.
  if (look == nullptr) {
    panel->SetVisible(false);
    return;
  }
  const YSize size = c.GetSize();
  // A collapsed control uses the larger width: a size of 120 with a collapsed width of 200 gives
  // 200.
  const std::int32_t width = c.IsCollapsed() ? std::max(size.width, c.GetCollapsedSize().width) : size.width;
  panel->SetPosition({look->contentborder.left, look->contentborder.top});
  // The panel covers the strip less its borders: width 300 with side borders of 5 gives 290, and
  // an image height of 30 with borders of 4 gives 22.
  panel->StoreSize({width - look->contentborder.left - look->contentborder.right,
                  look->captionimageheight - look->contentborder.top - look->contentborder.bottom});
  panel->SetColorize(c.GetColorize());

  panel->DeleteLayouts();
  auto* row = new YCaptionRowLayout(panel);
  row->AddControl(panel->GetPlaceholder());
  placedCount = 0;

  std::vector<YButtonInfo*> descriptions;
  for (const std::unique_ptr<YAttachedObject>& object : c.GetAttachedObjects())
    if (auto* info = dynamic_cast<YButtonInfo*>(object.get())) descriptions.push_back(info);
  // The sort is stable, so descriptions with equal order keep the sequence in which the control
  // lists them.
  std::stable_sort(descriptions.begin(), descriptions.end(),
                   [](const YButtonInfo* x, const YButtonInfo* y) { return x->order < y->order; });
  for (YButtonInfo* info : descriptions) ShowDescriptionButton(c, *info);

  const std::uint8_t allowed = c.GetCaptionBarButtons();
  const bool window = c.IsWindow();
  ShowButton(buttons[kCollapse], c.ShowsCollapseButton(), "Collapse", YCaption::FromStdIcon(kCollapseIcon, 0),
             &YCaptionPanel::OnCollapseClick, &YCaptionPanel::OnCaptionRightClick, false, nullptr);
  ShowButton(buttons[kMinimize], (allowed & kMinimizeButton) != 0 && window && CanMinimize(c), "Minimize",
             YCaption::FromStdIcon(kMinimizeIcon, 0), &YCaptionPanel::OnMinimizeClick,
             &YCaptionPanel::OnCaptionRightClick, false, nullptr);
  ShowButton(buttons[kMaximize], window && (allowed & kMaximizeButton) != 0 && c.TestWindowStyleFlags(true),
             "Maximize", YCaption::FromStdIcon(kMaximizeIcon, 0), &YCaptionPanel::OnMaximizeClick,
             &YCaptionPanel::OnCaptionRightClick, false, nullptr);
  // The slot stays null until the button is first shown. Once made, it follows the window's
  // maximized state on every update, even while hidden.
  if (YCaptionButton* maximize = buttons[kMaximize]) {
    maximize->SetStateFlags(std::uint8_t(maximize->GetStateFlags() | YButton::kSwitchable));
    maximize->SetSwitched(c.IsWindowMaximized());
  }
  ShowButton(buttons[kClose], (allowed & kCloseButton) != 0 && window, "Close",
             YCaption::FromStdIcon(style::kIconClose, 0),
             &YCaptionPanel::OnCloseClick, &YCaptionPanel::OnCaptionRightClick, false, nullptr);
  panel->SetVisible(true);
}
