/*
 * Saves, loads and previews an envelope as a preset tree. StorePreset and RestorePreset pass the
 * node to the envelope's own Store, with the range added as attributes when saving. ReadPresetName
 * loads the node into a temporary envelope, so the live one keeps its points, and
 * DrawEnvelopeThumbnail paints that copy into a bitmap which becomes the caption's icon.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/text/YHashedName.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/YControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/YEnvelopeSource.h"
#include "gui/styles/YStyle.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

// Envelope presets: the envelope's own stored form with its range, and a picture of the curve in
// place of a name.
namespace {

constexpr std::int32_t kThumbnailSize = 48;
constexpr std::int32_t kFrameColor = 4;
constexpr std::int32_t kCurveColor = 1;
constexpr std::int32_t kOverlayMode = 13;

void SetDouble(YXMLItem& node, const YHashedName& name, double value) {
  YVariant variant;
  variant.SetDouble(value);
  node.SetAttribute(name, variant);
}

std::int32_t Scaled(YStyle* style, std::int32_t length, bool vertical) {
  // Without a style, lengths stay unscaled.
  if (style == nullptr) return length;
  return vertical ? style->ScaleY(length) : style->ScaleX(length);
}

}  // namespace

void DrawEnvelopeThumbnail(const YEnvelope& envelope, YDrawer& drawer, std::int32_t paintMode) {
  const std::int32_t w = drawer.GetWidth();
  const std::int32_t h = drawer.GetHeight();
  // A smaller surface would leave no columns between the borders, and n, which divides the range
  // below, would be zero or negative.
  if (w < 3 || h < 3) return;
  const YPen pen{drawer.GetStyleColor(kCurveColor), 1, paintMode};
  const std::int32_t n = w - 2;
  std::vector<double> values(static_cast<std::size_t>(n));
  YEnvelopeCurve curve;
  curve.Build(envelope, true, true);
  // One sample per inner column, from MinX in steps of range / n. At a width of 48 that is 46
  // samples, the last lying one step short of MaxX.
  curve.FillRamp(values.data(), envelope.MinX, (envelope.MaxX - envelope.MinX) / n, n);
  const double span = envelope.MaxY - envelope.MinY;
  for (std::int32_t i = 0; i < n; ++i) {
    // An empty y range draws a flat line at mid-height.
    const double fraction = span > 0.0 ? (values[std::size_t(i)] - envelope.MinY) / span : 0.5;
    // Rows grow downward, so the top value lands on row 0 and the lowest on h - 2, which is 46 for
    // a height of 48.
    drawer.LineToF({double(i + 1), (h - 2) * (1.0 - fraction)}, pen);
  }
  drawer.LineToF();
}

bool YEnvelopeSource::StorePreset(YXMLItem& node) {
  YEnvelope* envelope = GetEnvelope();
  if (envelope == nullptr) return false;
  // Called before the shared lock is taken; only the four range values are read under it.
  envelope->Store(YStoreContext{YStoreContext::kSaving, &node}, true);
  YLocker locker = YLocker::Shared(GetEnvelopeLock());
  SetDouble(node, YHashedName("minx"), envelope->MinX);
  SetDouble(node, YHashedName("maxx"), envelope->MaxX);
  SetDouble(node, YHashedName("miny"), envelope->MinY);
  SetDouble(node, YHashedName("maxy"), envelope->MaxY);
  return true;
}

bool YEnvelopeSource::RestorePreset(YXMLItem& node) {
  YEnvelope* envelope = GetEnvelope();
  // An empty tree (an empty clipboard pasted) is nothing to load: it would reset every setting.
  if (envelope == nullptr || (node.GetAttributeCount() == 0 && node.GetSubItemCount() == 0)) return false;
  // Takes the lock exclusively; the change is told after it was released.
  envelope->Store(YStoreContext{0, &node}, true);
  // Reached only when something was loaded, so an ignored empty tree causes no notification.
  NotifyEnvelopeChanged();
  return true;
}

bool YEnvelopeSource::ReadPresetName(YXMLItem& node, YCaptionRef& caption, YControl& control) {
  YEnvelope* envelope = GetEnvelope();
  if (envelope == nullptr) return false;
  YEnvelope preset;
  {
    YLocker locker = YLocker::Shared(GetEnvelopeLock());
    // A preset without a range is drawn in the view's.
    preset.MinX = envelope->MinX;
    preset.MaxX = envelope->MaxX;
    preset.MinY = envelope->MinY;
    preset.MaxY = envelope->MaxY;
  }
  YXMLItem* root = &node;
  while (root->GetParent() != nullptr) root = root->GetParent();
  // The mark goes on the root of the whole tree, not on the preset's node, and is set before Store
  // reads from it.
  root->SetFlags(std::uint8_t(root->GetFlags() | kPresetTreeMark));
  preset.Store(YStoreContext{0, &node}, true);
  YStyle* style = control.GetStyle();
  const std::int32_t width = Scaled(style, kThumbnailSize, false);
  const std::int32_t height = Scaled(style, kThumbnailSize, true);
  auto thumbnail = std::make_shared<YBitmap>(YSize{width, height});
  YDrawerToYBitmap drawer(style, &control, thumbnail.get());
  const std::uint32_t frame = drawer.GetStyleColor(kFrameColor);
  // The top byte is cleared, so the ground has the frame's colour with an alpha of zero.
  thumbnail->Fill(frame & 0x00FFFFFFu);
  // The rectangle gets about an eighth of the frame colour's alpha: 255 becomes 256 / 8 = 32, and
  // anything below 7 becomes 0.
  thumbnail->RectangleCopy({0, 0, width - 1, height - 1}, (frame & 0x00FFFFFFu) | ((((frame >> 24) + 1) / 8) << 24));
  // The preset is local to this call, so drawing it needs no lock.
  DrawEnvelopeThumbnail(preset, drawer, kOverlayMode);
  caption.Edit().SetIcon(std::move(thumbnail));
  return true;
}
