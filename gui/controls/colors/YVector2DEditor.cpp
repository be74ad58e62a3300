/*
 * Keeps a direction as a pair of length 1, draws it as a line from a circle's centre and lets the
 * left button point it. Values from the definition and saved state pass through SetPair, which
 * posts nothing. Pointer input is normalised in OnEvent itself, written directly and followed by
 * Changed. Paint and OnEvent share GetCentre, so the line points at the spot that was pressed.
 */
#include "gui/controls/colors/YVector2DEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/ScanNumberPair.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/colors/ColorControlSupport.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

YVector2DEditor::YVector2DEditor(YControl* parent, const YString& name, const YValueLink<YVector2D>& link)
    : YControl(parent, name) {
  vector = link;
  SetControlType(style::kLookDisplay);
  SetFlag(flags::kTabStop, true);
  SetLayoutRatio(0, 0);
}

// The comparison uses the pair as given, before normalising. Storing 3, 4 gives 0.6, 0.8, and
// passing 3, 4 again is therefore stored again with the same result.
void YVector2DEditor::SetPair(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const YVector2D stored = vector.Get();
  // Only the written flag changes for a pair equal to the stored one.
  if (std::abs(x - stored.x) < 1e-10 && std::abs(y - stored.y) < 1e-10) {
    vector = stored;
    return;
  }
  // hypot keeps pairs near the double range from overflowing to an infinite length.
  const double length = std::hypot(x, y);
  // The zero pair is kept as it is, since dividing it by its length would give NaN.
  vector = length != 0.0 ? YVector2D{x / length, y / length} : YVector2D{x, y};
  Invalidate();
}

void YVector2DEditor::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  if (!node.HasAttribute("value")) return;
  double x = 0.0;
  double y = 0.0;
  // Text that does not scan as two numbers leaves the vector unchanged.
  if (ScanNumberPair(node.GetAttribute().AsString(), x, y)) SetPair(x, y);
}

bool YVector2DEditor::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  YVariant value;
  value.SetDouble(vector.Get().x);
  node.SetAttribute("x", value);
  value.SetDouble(vector.Get().y);
  node.SetAttribute("y", value);
  return true;
}

void YVector2DEditor::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  // Starting from the stored pair lets a missing attribute keep its component. Both are normalised
  // together afterwards: with 1, 0 stored and only y = 1 in the node, each component ends near
  // 0.707.
  YVector2D loaded = vector.Get();
  if (node.HasAttribute("x")) loaded.x = node.GetAttribute().AsDouble();
  if (node.HasAttribute("y")) loaded.y = node.GetAttribute().AsDouble();
  SetPair(loaded.x, loaded.y);
}

void YVector2DEditor::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  ExportControlHelp(node, "Vector editor", "Vector editor is a simple control used to specify a 2D vector.",
                    {"<control>Click and drag using the left mouse button</control> to set the vector direction."});
}

void YVector2DEditor::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = color_controls::ScaleX(*this, 64);
  height = color_controls::ScaleY(*this, 64);
}

// Frame edges are inclusive, so a frame from 0 to 63 has its centre at 31 and, in GetRadius, a
// width of 64 and a radius of 32.
YPoint YVector2DEditor::GetCentre() const {
  const YRect& frame = GetFrameRect();
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

std::int32_t YVector2DEditor::GetRadius() const {
  const YRect& frame = GetFrameRect();
  return std::min(frame.right - frame.left + 1, frame.bottom - frame.top + 1) / 2;
}

void YVector2DEditor::Paint(YDrawer& drawer) {
  const std::uint32_t line = drawer.GetStyleColor(style::kColorShape);
  // Scales the style colour's alpha by 120/256 and keeps its other bytes: 255 becomes 120, and 0
  // stays 0.
  const std::uint32_t faint = (line & 0x00FFFFFFu) | ((((line >> 24) + 1) * 120) / 256) << 24;
  const YPoint centre = GetCentre();
  const std::int32_t radius = GetRadius();
  drawer.FillCircle(centre, 3, faint, kPaintAlphaBlend);
  drawer.Circle(centre, radius, faint, kPaintAlphaBlend);
  const YVector2D v = vector.Get();
  // The components are at most 1 in size, so the end stays on the circle or within it; the casts
  // drop the fraction.
  const YPoint end{std::int32_t(centre.x + radius * v.x), std::int32_t(centre.y + radius * v.y)};
  drawer.Line(centre, end, YPen{line, 1, kPaintAlphaBlend});
}

std::int32_t YVector2DEditor::OnEvent(YInputEvent* event) {
  if (event->type != YInputEvent::kLeftDown && event->type != YInputEvent::kMouseMove) return YControl::OnEvent(event);
  Invalidate();
  if (!HasFlag(flags::kLeftHeld)) return 1;
  const YPoint origin = GetWindowPosition();
  const YPoint centre = GetCentre();
  const double dx = double(event->x - origin.x - centre.x);
  const double dy = double(event->y - origin.y - centre.y);
  const double squared = dx * dx + dy * dy;
  // An offset of 30, -40 has length 50 and stores 0.6, -0.8, which points up. Exactly on the
  // centre the factor 1 avoids a division by zero and the zero vector is stored, so the line
  // shrinks to a point.
  const double m = squared != 0.0 ? 1.0 / std::sqrt(squared) : 1.0;
  vector = YVector2D{dx * m, dy * m};
  Invalidate();
  Post(Events().Changed);
  return 1;
}
