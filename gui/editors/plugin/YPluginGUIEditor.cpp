#include "gui/editors/plugin/YPluginGUIEditor.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/PaintRects.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"

namespace {

std::int32_t Round(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

YPluginGUIEditor::YPluginGUIEditor(YControl* parent, const YString& name, YAudioPlugin& plugin, bool subEditor)
    : YPluginEditor(parent, name, plugin), subEditor(subEditor) {
  // The skin paints all of it: the look has no border either.
  SetControlType(style::kLookNoBackground);
  SetCaptionType(style::kCaptionNone);
  if (!subEditor) guiSwitch.AddHandler(this, &YPluginGUIEditor::SwitchGUI);
}

YPluginGUIEditor::~YPluginGUIEditor() {
  // The plug-in outlives its editor: nothing of it may point at the controls about to go, however
  // the editor goes (a half-built root discarded too).
  ReleaseDisplaySources();
  DetachMultiParameters();
  placements.clear();
  background.Clear();
}

void YPluginGUIEditor::ReleaseDisplaySources() {
  if (stateSlots != nullptr) stateSlots->ReleaseDisplaySources(*this);
}

void YPluginGUIEditor::SetDefinition(const YXMLItem* root) {
  definition = root;
  resizingBorder = -1;
  if (root == nullptr) return;
  // The reader marks the attribute it found, which changes nothing the definition holds.
  YXMLItem& item = const_cast<YXMLItem&>(*root);
  if (!item.HasAttribute(YHashedName("ResizingBorderSize"))) return;
  // The control keeps the border in a signed byte; a definition's value outside it is read as the
  // nearest one, and a negative border as none.
  resizingBorder = std::clamp(item.GetAttribute().AsInt32(), 0, 127);
}

void YPluginGUIEditor::DetachMultiParameters() {
  YAudioPlugin& owner = GetPlugin();
  for (std::int32_t i = 0; i < owner.GetMultiParameterCount(); ++i) {
    YMultiParameter* multi = owner.GetMultiParameter(i);
    if (multi == nullptr) continue;
    multi->ClearGUIBindings();
    multi->GUIPanel = nullptr;
  }
}

YSize YPluginGUIEditor::GetBackgroundSize() const {
  const std::int32_t count = background.GetCount();
  if (count == 0) return {};
  const YBitmap& largest = background.GetEntry(count - 1)->PeekBitmap();
  const std::int32_t height = largest.GetHeight();
  return {largest.GetWidth(), shownRows > 0 && shownRows < height ? shownRows : height};
}

YSize YPluginGUIEditor::DefaultSize() const {
  const YSize image = GetBackgroundSize();
  return {Round(image.width * zoom[0]), Round(image.height * zoom[1])};
}

double YPluginGUIEditor::WindowScale() const {
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return 1.0;
  return HasNativeWindow() ? system->GetWindowScale(*this, GetGPUSettings().highDpi) : YWindows::GetBaseScale();
}

void YPluginGUIEditor::ApplyBuildZoom() {
  if (zoom[0] != 0.0) return;
  zoom[0] = zoom[1] = kDesignZoom * WindowScale();
}

double YPluginGUIEditor::StyleSizeFactor() const {
  const YStyle* style = GetBaseStyle();
  return style != nullptr ? style->GetResize() : 1.0;
}

void YPluginGUIEditor::ApplyInitialSize() {
  if (!resizable) return;
  YAudioPlugin& owner = GetPlugin();
  const YSize defaultSize = DefaultSize();
  const double sizeFactor = StyleSizeFactor();
  const YSize minimal{Round(defaultSize.width / 2 * sizeFactor), Round(defaultSize.height / 2 * sizeFactor)};
  const double scale = GetStyleScale();
  YSize use = defaultSize;
  if (owner.GetEditorWidth() > 0) {
    // A stored size from another screen, or a damaged one (a height of 0 or below), still opens
    // the editor between its minimal size and the work area. The stored size is without the
    // style's scale: so is the least size it is held to.
    const YSize area = GetScreenWorkAreaSize();
    const YSize least = scale > 0.0 ? YSize{Round(minimal.width / scale), Round(minimal.height / scale)} : minimal;
    YSize stored{owner.GetEditorWidth(), owner.GetEditorHeight()};
    const auto fit = [](std::int32_t value, std::int32_t low, std::int32_t high) {
      if (high > 0) value = std::min(value, high);
      return std::max(value, std::max(low, 1));
    };
    stored = {fit(stored.width, least.width, area.width), fit(stored.height, least.height, area.height)};
    stored = ConstrainResize(stored);
    // The aspect may push the other side past the work area: fit it there by that side instead.
    const YSize image = GetBackgroundSize();
    if (image.width > 0 && image.height > 0) {
      if (area.height > 0 && stored.height > area.height) stored = {image.width * area.height / image.height, area.height};
      if (area.width > 0 && stored.width > area.width) stored = {area.width, image.height * area.width / image.width};
    }
    owner.SetEditorWidth(stored.width);
    owner.SetEditorHeight(stored.height);
    use = {Round(stored.width * scale), Round(stored.height * scale)};
  }
  SetFixedSize(use);
  SetFlag(flags::kResizableX, true);
  SetFlag(flags::kResizableY, true);
  SetMinimalSize(minimal);
}

void YPluginGUIEditor::AddPlacement(YControl* control, double* scalePair, const YRect& rect) {
  if (scalePair != nullptr) scalePair[0] = scalePair[1] = 1.0;
  placements.push_back({control, scalePair, nullptr, rect.left, rect.top, rect.right, rect.bottom});
}

void YPluginGUIEditor::AddPlacement(YControl* control, YControlPlacement::ScaleSetter setScale, const YRect& rect) {
  if (setScale != nullptr) setScale(*control, 1.0);
  placements.push_back({control, nullptr, setScale, rect.left, rect.top, rect.right, rect.bottom});
}

void YPluginGUIEditor::RemovePlacementsOf(const YControl* control) {
  std::erase_if(placements, [control](const YControlPlacement& placed) { return placed.control == control; });
}

void YPluginGUIEditor::UpdatePlacement() {
  YAudioPlugin& owner = GetPlugin();
  const double scale = GetStyleScale();
  YSize size = GetSize();
  if (scale > 0.0) {
    owner.SetEditorWidth(Round(size.width / scale));
    owner.SetEditorHeight(Round(size.height / scale));
  }
  if (!resizable) {
    SetFixedSize(DefaultSize());
    size = GetSize();
  }
  YControl::UpdatePlacement();
  size = GetSize();
  imageArea = {0, 0, size.width - 1, size.height - 1};
  const YSize image = GetBackgroundSize();
  const double factor = image.width > 0 ? double(size.width) / image.width : 1.0;
  placementFactor[0] = placementFactor[1] = factor;
  for (const YControlPlacement& placed : placements) {
    placed.control->SetPosition({Round(placed.left * factor), Round(placed.top * factor)});
    placed.control->SetFixedSize(
        {Round((placed.right - placed.left + 1) * factor), Round((placed.bottom - placed.top + 1) * factor)});
    if (placed.scalePair != nullptr) placed.scalePair[0] = placed.scalePair[1] = factor;
    if (placed.setScale != nullptr) placed.setScale(*placed.control, factor);
  }
}

YSize YPluginGUIEditor::ConstrainResize(YSize proposed) {
  const YSize image = GetBackgroundSize();
  // Before a build, or after one that failed, there is no aspect to keep.
  if (image.width <= 0 || image.height <= 0) return proposed;
  if (image.width < image.height) return {image.width * proposed.height / image.height, proposed.height};
  return {proposed.width, image.height * proposed.width / image.width};
}

std::int32_t YPluginGUIEditor::GetResizeBorderWidth() {
  const std::int32_t border = resizingBorder >= 0 ? resizingBorder : YControl::GetResizeBorderWidth();
  return Round(border * placementFactor[0]);
}

const YBitmap* YPluginGUIEditor::ScaledBackground(bool& filled) {
  const YSize size = GetSize();
  const std::int32_t areaWidth = imageArea.right - imageArea.left + 1;
  const std::int32_t areaHeight = imageArea.bottom - imageArea.top + 1;
  filled = (bottomColor >> 24) != 0 && bottomStretch == 0 && (areaWidth < size.width || areaHeight < size.height);
  // Only the chosen picture's size: GetScaled may stretch it without decoding it whole.
  const YImageSet::Image* chosen = background.ChooseForSize(areaWidth, false);
  const YBitmap* source = chosen != nullptr ? &chosen->PeekBitmap() : nullptr;
  if (source == nullptr || source->GetWidth() <= 0 || source->GetHeight() <= 0) return nullptr;
  // Scaled once for the zoom, so that a control's repaint copies the background behind it.
  const YSize scaledSize{areaWidth, filled ? areaHeight
                                           : static_cast<std::int32_t>(std::int64_t{areaWidth} * source->GetHeight() /
                                                                       source->GetWidth())};
  const YBitmap* image = background.GetScaled(scaledSize, false);
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) return nullptr;
  return image;
}

std::int32_t YPluginGUIEditor::BackgroundTailRows(const YBitmap& image) const {
  return bottomStretch != 0 ? std::max(1, bottomStretch * image.GetHeight() / std::max(1, GetBackgroundSize().height))
                            : 0;
}

void YPluginGUIEditor::Paint(YDrawer& drawer) {
  const YSize size = GetSize();
  const YRect whole{0, 0, size.width - 1, size.height - 1};
  if (background.GetCount() == 0) {
    drawer.FillRectangle(whole, 0xFF000000u, kPaintAlphaBlend);
    return;
  }
  bool filled = false;
  const YBitmap* image = ScaledBackground(filled);
  if (filled) drawer.FillRectangle(whole, bottomColor, kPaintAlphaBlend);
  if (image == nullptr) return;
  if (filled) {
    drawer.StretchBlt(imageArea, *image, {0, 0, image->GetWidth() - 1, image->GetHeight() - 1}, 255, kPaintCopy);
  } else {
    drawer.StretchBltToWidth(imageArea, *image, BackgroundTailRows(*image), bottomColor, 255, kPaintCopy);
  }
}

bool YPluginGUIEditor::CopiesOver(const YRect& rect) {
  // The looks paint nothing for this kind, or a panel, and let Paint follow.
  if (GetLookKind() != style::kLookNoBackground || IsCollapsed() || background.GetCount() == 0) return false;
  bool filled = false;
  const YBitmap* image = ScaledBackground(filled);
  if (image == nullptr || image->GetPixels() == nullptr) return false;
  YRect copied = imageArea;
  // Without a stretched tail the picture at the area's width may end above the area's bottom.
  if (!filled && BackgroundTailRows(*image) == 0)
    copied.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(
        copied.bottom, copied.top + std::int64_t{copied.right - copied.left + 1} * image->GetHeight() / image->GetWidth() - 1));
  return !rect.IsEmpty() && paint_rects::Contains(copied, rect);
}
