/*
 * Sizes the caption row from its text and turns clicks on it into actions on the captioned
 * control. The placeholder measures the text in the look's font, and the panel adds the look's
 * content borders to the least width. A left double click goes through OnEvent to the DoubleClick
 * event, whose handler, like the others, reaches its target through GetCaptioned. FindCaptionLook
 * may return null, and both sizing methods allow for that.
 */
#include "gui/controls/looks/YCaptionPanel.h"

#include <algorithm>

#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YScopedFlag.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionExport.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

// The window test stands first, so the button mask and the style flags are asked only of a window.
bool IsMaximizable(const YControl& control) {
  return control.IsWindow() && (control.GetCaptionBarButtons() & 0x02) != 0 && control.TestWindowStyleFlags(true);
}

}  // namespace

YCaptionPlaceholder::YCaptionPlaceholder(YControl* panel, YControl* captioned)
    : YPanel(panel, "Dummy", false), captioned(captioned) {
  SetFlag(flags::kEnableSaveState, false);
  // Its text state is the caption panel's.
  SetFlag(flags::kInheritsEnabled, true);
  // The spare width of the row and its whole height are the text's, so the buttons stand at its
  // right end.
  SetLayoutRatio(1, 1);
}

// Without a textured style or a caption look the width is 0. Otherwise it is the text's width plus
// 8: a text 93 wide asks for 101, and an empty measure still asks for 8.
void YCaptionPlaceholder::GetContentSize(std::int32_t& width, std::int32_t& /*height: as given*/) {
  auto* style = dynamic_cast<YTexturedStyle*>(captioned->GetStyle());
  const YCaptionLook* look = YCaptionPanel::FindCaptionLook(*captioned);
  if (style == nullptr || look == nullptr) {
    width = 0;
    return;
  }
  // Kept within 0 to 7 before it serves as a font index; a look that says 9 is measured with font
  // 7.
  const std::int32_t font = std::clamp(look->captionfont, 0, 7);
  std::int32_t measured = 0;
  if (captioned->HasCaptionObject()) {
    YCaptionRef caption = captioned->GetCaption();
    caption.Edit().FontIndex = font;
    YMeasuringDrawer drawer(*this);
    // Measured with the captioned control's upper-case flag as the placeholder's own.
    YScopedFlag upper(*this, flags::kUpperCase, captioned->IsCaptionUpperCase());
    measured = YCaption::GetSize(caption, drawer.Get()).width;
  } else if (YFont* shown = style->GetFont(font, nullptr, 0)) {
    measured = shown->GetTextExtent(captioned->GetCaptionText()).width;
  }
  width = measured + 8;
}

void YCaptionPlaceholder::UpdatePlacement() {
  ComputeMinimalSizes();
  YPanel::UpdatePlacement();
}

YCaptionPanel::YCaptionPanel(YControl* captioned) : YPanel(captioned, "CaptionPanel", false) {
  SetFlag(flags::kOverlay, true);
  SetFlag(flags::kEnableSaveState, false);
  placeholder = new YCaptionPlaceholder(this, captioned);
}

YCaptionLook* YCaptionPanel::FindCaptionLook(const YControl& captioned) {
  auto* style = dynamic_cast<YTexturedStyle*>(captioned.GetStyle());
  return style != nullptr ? style->GetCaptionLook(captioned.GetLookKind(), captioned.GetCaptionType()) : nullptr;
}

// Only the width grows by the borders; the height stays as computed.
void YCaptionPanel::AdjustMinimalSize(YSize& size) {
  if (const YCaptionLook* look = FindCaptionLook(GetCaptioned()))
    size.width += look->contentborder.left + look->contentborder.right;
}

// A left double click ends here with 1 and never reaches YPanel; other events take the panel's
// normal way.
std::int32_t YCaptionPanel::OnEvent(YInputEvent* event) {
  if (event->type != YInputEvent::kLeftDoubleClick) return YPanel::OnEvent(event);
  // At once: the window may be maximised or restored before anything else sees the click.
  Fire(Events().DoubleClick, {event->x, event->y});
  return 1;
}

// The first case that fits wins: a collapsable control folds or unfolds, even if it could be
// maximised too. A maximisable window toggles unless Ctrl is held. With Ctrl, or for a window that
// cannot be maximised, the window is fitted to its least size instead. A control that is no window
// ignores the click.
std::int32_t YCaptionPanel::OnCaptionDoubleClick(YControlEventArgs&) {
  YControl& c = GetCaptioned();
  if (c.HasFlag(flags::kCollapsable)) {
    c.ToggleCollapsed();
    return 0;
  }
  if (IsMaximizable(c) && (c.GetKeyModifiers() & YInputEvent::kControl) == 0) {
    c.ToggleMaximize();
    return 0;
  }
  if (!c.IsWindow()) return 0;
  // Restored first, so that the growth below works on the normal window size and not on the
  // maximised one.
  if (c.IsWindowMaximized()) c.RestoreWindowSize();
  c.GrowToMinimalSize(false);
  c.RefreshLayout();
  return 0;
}

std::int32_t YCaptionPanel::OnCaptionRightClick(YControlEventArgs&) {
  YControl& c = GetCaptioned();
  // Other modifier bits are masked out and the rest is compared as a whole. Ctrl, Shift and Alt
  // together therefore do not also start the help pages, and Ctrl with Alt starts nothing.
  const std::uint8_t held = c.GetKeyModifiers() & (YInputEvent::kControl | YInputEvent::kShift | YInputEvent::kAlt);
  if (held == (YInputEvent::kControl | YInputEvent::kShift | YInputEvent::kAlt))
    RunCaptionExport(c, YCaptionExport::kControlStructure);
  else if (held == (YInputEvent::kControl | YInputEvent::kShift))
    RunCaptionExport(c, YCaptionExport::kHelpPages);
  return 0;
}

std::int32_t YCaptionPanel::OnCollapseClick(YControlEventArgs&) {
  GetCaptioned().ToggleCollapsed();
  return 0;
}

std::int32_t YCaptionPanel::OnMinimizeClick(YControlEventArgs&) {
  GetCaptioned().MinimizeWindow();
  return 0;
}

std::int32_t YCaptionPanel::OnMaximizeClick(YControlEventArgs&) {
  GetCaptioned().ToggleMaximize();
  return 0;
}

std::int32_t YCaptionPanel::OnCloseClick(YControlEventArgs&) {
  GetCaptioned().CloseFromCaptionBar();
  return 0;
}

std::int32_t YCaptionPanel::OnAttachedClick(YControlEventArgs& args) {
  YControl* button = args.GetControl();
  if (button == nullptr) return 0;
  // The cast is unchecked, so whatever is stored under kDescriptionTag must be a YButtonInfo. A
  // button without such an attachment ignores the click.
  if (auto* info = static_cast<YButtonInfo*>(button->GetAttachment(YCaptionDecoration::kDescriptionTag)))
    info->Used.ExecuteImmediately(args);
  return 0;
}
