/*
 * Implements a control that measures and paints a caption guarded by a text lock. Measuring and
 * painting follow one path: take the lock, turn a pending mask text into the caption, fetch a
 * caption reference through the virtual GetCaption, then hand it to YCaption. Placement drops the
 * rendered mask, so the next measuring or painting renders it anew. GetCaption takes the lock
 * again while those callers hold it, so the lock has to be recursive.
 */
#include "gui/controls/standard/YTextControl.h"

#include <algorithm>
#include <utility>

#include "foundation/events/YEventQueue.h"
#include "foundation/graphics/ContrastingColor.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace {

// Without a window system (headless set-ups, tests) the calling thread counts as the GUI thread.
bool OnGUIThread() {
  YWindows* windows = YWindows::Get();
  YWindowSystem* system = windows != nullptr ? windows->GetWindowSystem() : nullptr;
  return system == nullptr || system->IsGUIThread();
}

}  // namespace

YTextControl::YTextControl(YControl* parent, const YString& name, const YCaptionRef& caption)
    : YControl(parent, name), caption(std::make_unique<YCaptionRef>(caption)) {
  // Bound once here, so that a repaint posted from another thread ends up in Invalidate.
  invalidateLater.AddHandler(this, &YTextControl::Invalidate);
}

// A repaint still waiting in the queue would otherwise call Invalidate on a destroyed control.
YTextControl::~YTextControl() { invalidateLater.CancelPending(); }

void YTextControl::AdjustCaption(YCaptionRef&) {}

YCaptionRef YTextControl::GetCaption(YDrawer*, YSize) {
  TextLockHold hold(*this);
  return *caption;
}

void YTextControl::SetText(const YCaptionRef& newCaption) {
  TextLockHold hold(*this);
  // A new reference object replaces the old one; captions that GetCaption returned by value
  // earlier stay valid for their holders.
  caption = std::make_unique<YCaptionRef>(newCaption);
  AdjustCaption(*caption);
  InvalidateFromAnyThread();
}

void YTextControl::InvalidateFromAnyThread() {
  if (OnGUIThread()) {
    Invalidate();
  } else {
    YEventRecord record;
    invalidateLater.Post(&GlobalEventQueue(), record);
  }
}

void YTextControl::ReplaceCaption(const YCaptionRef& newCaption) {
  TextLockHold hold(*this);
  caption = std::make_unique<YCaptionRef>(newCaption);
}

void YTextControl::SetMaskText(const YString& text, std::uint8_t option) {
  TextLockHold hold(*this);
  // Only stores the text and drops the old mask; rendering waits for UpdateMaskCaption, which has
  // a drawer to take a font from.
  maskText = text;
  textMask.reset();
  maskOption = option;
}

void YTextControl::CenterCaption() {
  SetLayoutRatio(100, GetLayoutRatioY());
  SetLayoutPlacement(0);
  TextLockHold hold(*this);
  YCaption& own = caption->Edit();
  own.Alignment = kCentredSingleLine;
}

void YTextControl::UpdateMaskCaption(YDrawer& drawer) {
  if (maskText.IsEmpty()) return;
  // A mask without width or height counts as not rendered, so the next call tries again.
  if (textMask != nullptr && textMask->GetWidth() > 0 && textMask->GetHeight() > 0) return;
  YFont* font = nullptr;
  // The style's font for the current draw state comes first, the drawer's font is the fallback.
  // With neither, the caption stays as it is and a later call retries.
  if (YStyle* scaled = GetStyle()) font = scaled->GetFont(GetFontIndex(), this, GetDrawState());
  if (font == nullptr) font = const_cast<YFont*>(drawer.GetStyleFont(GetFontIndex()));
  if (font == nullptr) return;
  // A fresh mask each time: a caption handed out before keeps the one it shows.
  auto mask = std::make_shared<YAlphaMask>();
  font->RenderTextToMask(maskText, *mask, maskOption != 0);
  ++maskRenderCount;
  // The mask is as large as the text in pixels of the window: never scaled again.
  mask->SetFlag(YImage::kDisplayScaled, false);
  textMask = mask;
  auto shown = std::make_unique<YCaptionRef>();
  shown->Edit().SetIcon(std::shared_ptr<YImage>(mask));
  caption = std::move(shown);
}

std::unique_ptr<YDrawer> YTextControl::AcquireMeasuringDrawer() {
  if (YWindowPaintTarget* target = GetPaintTarget()) return target->CreateControlDrawer(*this);
  auto drawer = std::make_unique<YStyledOffsetDrawer>(nullptr, YPoint{}, GetEffectiveSize(), GetStyle(), this);
  drawer->SetStateFlags(GetDrawState());
  return drawer;
}

void YTextControl::ReleaseMeasuringDrawer(std::unique_ptr<YDrawer> drawer) {
  // Without a paint target the drawer is simply destroyed when the parameter goes out of scope.
  if (YWindowPaintTarget* target = GetPaintTarget()) target->ReleaseControlDrawer(std::move(drawer));
}

void YTextControl::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  TextLockHold hold(*this);
  caption->ReadDefinition(node);
}

void YTextControl::CommitPlacement() {
  YControl::CommitPlacement();
  TextLockHold hold(*this);
  // The mask text and the caption stay, so the old bitmap remains the caption until the next
  // rendering.
  textMask.reset();
}

void YTextControl::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // With neither flag set, both arguments keep the caller's values and nothing is measured.
  if ((contentSizeFlags & (kContentWidth | kContentHeight)) == 0) return;
  std::unique_ptr<YDrawer> drawer = AcquireMeasuringDrawer();
  YSize measured;
  {
    // The scope ends before the drawer is released, so the lock is not held during that call.
    TextLockHold hold(*this);
    UpdateMaskCaption(*drawer);
    const YCaptionRef shown = GetCaption(nullptr, {});
    if (IsPlastic()) {
      measured = {YCaption::GetMinimalWidth(shown, *drawer), YCaption::GetHeight(shown, *drawer)};
    } else {
      measured = YCaption::GetSize(shown, *drawer);
    }
  }
  ReleaseMeasuringDrawer(std::move(drawer));
  if ((contentSizeFlags & kContentWidth) != 0) width = measured.width;
  if ((contentSizeFlags & kContentHeight) != 0) height = measured.height;
}

std::int32_t YTextControl::ComputePlasticSize(std::int32_t direction, std::int32_t length) {
  std::unique_ptr<YDrawer> drawer = AcquireMeasuringDrawer();
  std::int32_t result = 0;
  {
    TextLockHold hold(*this);
    const YCaptionRef shown = GetCaption(nullptr, {});
    // A nonzero direction takes the length as a height and yields a width; zero does the reverse.
    result = direction != 0 ? YCaption::GetWidthForHeight(shown, *drawer, length)
                            : YCaption::GetHeightForWidth(shown, *drawer, length);
  }
  ReleaseMeasuringDrawer(std::move(drawer));
  return result;
}

bool YTextControl::PaintBackground(YDrawer& drawer) {
  // Types 0 and 1 paint nothing here unless highlighted, yet still return true.
  if (GetControlType() > 1) return YControl::PaintBackground(drawer);
  if (!HasFlag(flags::kHighlighted)) return true;
  const YSize extent = GetEffectiveSize();
  const std::uint32_t fill = ContrastingColor(drawer.GetStyleColor(style::kColorShape));
  // The rectangle is inclusive: an extent of 100 by 20 fills from 0, 0 to 99, 19.
  drawer.FillRectangle({0, 0, extent.width - 1, extent.height - 1}, fill, kPaintAlphaBlend);
  return true;
}

void YTextControl::PaintCaption(YDrawer& drawer, const YCaptionRef& shown) {
  YCaption::Paint(shown, drawer, GetFrameRect(), -1, captionOpacity);
}

void YTextControl::Paint(YDrawer& drawer) {
  YClipScope clip(drawer, GetFrameRect(), true);
  // Leaves before taking the lock or rendering a mask when nothing would be visible.
  if (clip.IsEmpty()) return;
  TextLockHold hold(*this);
  UpdateMaskCaption(drawer);
  const YRect& frame = GetFrameRect();
  // Frame edges are inclusive, hence the added 1: left 10 and right 109 give a width of 100.
  const YCaptionRef shown = GetCaption(&drawer, {frame.right - frame.left + 1, frame.bottom - frame.top + 1});
  PaintCaption(drawer, shown);
}
