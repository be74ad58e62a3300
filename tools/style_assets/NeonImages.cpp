/*
 * Paints a set of small interface images in code and returns each with its id, size and pixels.
 * DrawNeonImages passes a Painter to Draw for each image; Draw runs it on a cleared bitmap and
 * copies the pixels out. Face and Glowing build painters that can be nested, while the other
 * images use Knob or a lambda. Painters work back to front, since later fills blend over earlier
 * ones.
 */
#include "NeonImages.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Drawn in Overlay: over transparent pixels it builds the alpha up, over drawn ones it blends.
// The palette; accents are tinted again by the user's main colour 3 when a style reads them.
constexpr std::uint32_t kSurface = 0xFF24272C;
constexpr std::uint32_t kSurfaceHigh = 0xFF2E3238;
constexpr std::uint32_t kSurfaceLow = 0xFF1B1D21;
constexpr std::uint32_t kWell = 0xFF141619;
constexpr std::uint32_t kEdge = 0xFF3A3F47;
constexpr std::uint32_t kEdgeLight = 0xFF4A505A;
constexpr std::uint32_t kAccent = 0xFF3D8BFD;
// The accent at alpha 0x66, 102 of 255, so what lies beneath shows through.
constexpr std::uint32_t kAccentGlow = 0x663D8BFD;
constexpr std::uint32_t kMark = 0xFFE6E8EB;

using Painter = std::function<void(YDrawer&, const YRect&)>;

NeonImage Draw(const std::string& id, std::int32_t width, std::int32_t height, const Painter& paint) {
  YBitmap bitmap(YSize{width, height});
  // Overlay blends with what is already there, so the bitmap must start out transparent.
  bitmap.Fill(0);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  // Right and bottom are the last pixel, not one past it: a 24-pixel image gets 0 to 23.
  paint(drawer, {0, 0, width - 1, height - 1});
  NeonImage image{id, width, height, {}};
  // Copies width * height pixels in one run, which relies on rows following each other without
  // padding. It must happen before the bitmap goes out of scope.
  image.pixels.assign(bitmap.GetPixels(), bitmap.GetPixels() + std::int64_t{width} * height);
  return image;
}

YRect Inset(const YRect& rect, std::int32_t by) { return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// A rounded face: a soft shadow edge, a vertical gradient and a one-pixel rim.
Painter Face(std::uint32_t top, std::uint32_t bottom, std::uint32_t rim, std::int32_t radius) {
  // Captures by value, because the painter runs after Face has returned.
  return [=](YDrawer& drawer, const YRect& rect) {
    // No outline is drawn: the rim colour fills the whole shape and the inner fill leaves one
    // pixel of it showing.
    drawer.FillRoundRectangle(rect, radius, rim, kPaintOverlay);
    const YRect inner = Inset(rect, 1);
    drawer.FillRoundRectangle(inner, radius - 1, bottom, kPaintOverlay);
    // Only the upper half gets the gradient, over the bottom colour already laid down. It stays a
    // pixel clear of the inner sides; in a 24-pixel image it spans 2 to 21 across and 1 to 11
    // down.
    const YRect upper{inner.left + 1, inner.top, inner.right - 1, inner.top + (inner.bottom - inner.top) / 2};
    drawer.FillRectangleGradient(upper, top, bottom, 2, kPaintOverlay);
  };
}

Painter Glowing(Painter face) {
  return [face](YDrawer& drawer, const YRect& rect) {
    // The glow goes first over the full rectangle; the face, moved in by one pixel, leaves it
    // visible as a halo.
    drawer.FillRoundRectangle(rect, 6, kAccentGlow, kPaintOverlay);
    face(drawer, Inset(rect, 1));
  };
}

void Ring(YDrawer& drawer, YPoint centre, std::int32_t outer, std::int32_t width, std::uint32_t color) {
  // Steps inwards one radius at a time: outer 31 and width 4 draw radii 31, 30, 29 and 28.
  for (std::int32_t r = outer; r > outer - width; --r) drawer.Circle(centre, r, color, kPaintOverlay);
}

void Knob(YDrawer& drawer, const YRect& rect) {
  // The + 1 makes up for the inclusive right and bottom edges: 0 to 63 gives 32, the centre the
  // knob's ring images use too.
  const YPoint centre{(rect.left + rect.right + 1) / 2, (rect.top + rect.bottom + 1) / 2};
  // For 64 pixels this is 25, so the rim at 26 stays inside the rings, whose smallest radius is
  // 28.
  const std::int32_t radius = (rect.right - rect.left) / 2 - 6;
  drawer.FillCircle(centre, radius + 1, kEdge, kPaintOverlay);
  // Largest disc first, so that each smaller, lighter one lands on top.
  for (std::int32_t r = radius; r > 0; --r) {
    // Lighter towards the top left: a dome lit from above.
    const std::int32_t shade = 0x2A + (radius - r) * 18 / radius;
    // The multiplication repeats shade in all three colour bytes and the addition tints it
    // slightly blue: 0x2A becomes 0x2A2C2E. Shade ends at 59, so no byte carries into the next.
    // The smallest disc sits 4 pixels left of and above the centre.
    drawer.FillCircle({centre.x - (radius - r) / 6, centre.y - (radius - r) / 5}, r,
                      0xFF000000 | static_cast<std::uint32_t>(shade * 0x010101 + 0x000204), kPaintOverlay);
  }
  // The pointer at the top: the painter turns the whole image by the value.
  YPen pen{kMark, 3, kPaintOverlay};
  // At radius 25 the pointer runs from y = 11 to y = 24, short of both rim and centre.
  drawer.LineToF(YPointF{static_cast<double>(centre.x), static_cast<double>(centre.y - radius + 4)},
                 YPointF{static_cast<double>(centre.x), static_cast<double>(centre.y - radius / 3)}, pen);
  drawer.LineToF();
}

}  // namespace

std::vector<NeonImage> DrawNeonImages() {
  std::vector<NeonImage> images;
  images.push_back(Draw("window", 24, 24, Face(kSurface, kSurfaceLow, kEdge, 7)));
  images.push_back(Draw("panel", 24, 24, Face(kSurfaceHigh, kSurface, kEdge, 7)));
  images.push_back(Draw("display", 24, 24, Face(kWell, kWell, kEdge, 6)));
  images.push_back(Draw("edit", 16, 16, Face(kWell, kSurfaceLow, kEdgeLight, 4)));
  images.push_back(Draw("caption", 24, 24, Face(kSurfaceHigh, kSurfaceHigh, kEdge, 7)));
  images.push_back(Draw("button", 24, 24, Face(0xFF3A3F47, kSurfaceHigh, kEdgeLight, 6)));
  images.push_back(Draw("buttonhl", 24, 24, Glowing(Face(0xFF434954, 0xFF343940, kAccent, 5))));
  // The gradient runs from dark to light, the reverse of the plain button, so the face looks
  // pressed in.
  images.push_back(Draw("buttonclicked", 24, 24, Face(kSurfaceLow, kSurface, kAccent, 6)));
  images.push_back(Draw("checkbox", 14, 14, Face(kWell, kSurfaceLow, kEdgeLight, 4)));
  images.push_back(Draw("checkon", 14, 14, [](YDrawer& drawer, const YRect& rect) {
    drawer.FillRoundRectangle(rect, 4, kAccent, kPaintOverlay);
    YPen pen{kMark, 2, kPaintOverlay};
    drawer.LineToF(YPointF{3.5, 7.0}, YPointF{6.0, 9.5}, pen);
    // Starts where the first stroke ended, so the two form one tick.
    drawer.LineToF(YPointF{6.0, 9.5}, YPointF{10.5, 4.0}, pen);
    drawer.LineToF();
  }));
  images.push_back(Draw("radio", 14, 14, [](YDrawer& drawer, const YRect&) {
    // The radio images ignore the rectangle and use fixed centres, so a new image size needs new
    // coordinates here.
    drawer.FillCircle({7, 7}, 6, kEdgeLight, kPaintOverlay);
    drawer.FillCircle({7, 7}, 5, kWell, kPaintOverlay);
  }));
  images.push_back(Draw("radioon", 14, 14, [](YDrawer& drawer, const YRect&) {
    drawer.FillCircle({7, 7}, 6, kAccent, kPaintOverlay);
    drawer.FillCircle({7, 7}, 2, kMark, kPaintOverlay);
  }));
  images.push_back(Draw("track", 12, 6, Face(kWell, kWell, kEdge, 3)));
  // Same size and radius as the track, so both have the same outline.
  images.push_back(Draw("trackfill", 12, 6, Face(0xFF5A9DFF, kAccent, kAccent, 3)));
  images.push_back(Draw("thumb", 16, 16, [](YDrawer& drawer, const YRect&) {
    drawer.FillCircle({8, 8}, 7, kAccentGlow, kPaintOverlay);
    drawer.FillCircle({8, 8}, 6, kMark, kPaintOverlay);
    drawer.FillCircle({8, 8}, 2, kAccent, kPaintOverlay);
  }));
  images.push_back(Draw("knob", 64, 64, Knob));
  images.push_back(Draw("knobarc", 64, 64, [](YDrawer& drawer, const YRect&) { Ring(drawer, {32, 32}, 31, 4, kAccent); }));
  // Same geometry as knobarc, with only the colour changed, so the two line up when overlaid.
  images.push_back(Draw("knobring", 64, 64, [](YDrawer& drawer, const YRect&) { Ring(drawer, {32, 32}, 31, 4, kWell); }));
  // One colour for gradient and rim leaves a flat face with no visible edge.
  images.push_back(Draw("scrolltrack", 8, 8, Face(kSurfaceLow, kSurfaceLow, kSurfaceLow, 3)));
  images.push_back(Draw("scrollthumb", 8, 8, Face(kEdgeLight, kEdge, kEdge, 3)));
  images.push_back(Draw("tab", 16, 16, Face(kSurface, kSurfaceLow, kEdge, 4)));
  images.push_back(Draw("tabselected", 16, 16, [](YDrawer& drawer, const YRect& rect) {
    Face(kSurfaceHigh, kSurface, kEdgeLight, 4)(drawer, rect);
    // Drawn after the face and just above its bottom rim: in 16 pixels it spans 3 to 12 across and
    // 13 to 14 down.
    drawer.FillRectangle({rect.left + 3, rect.bottom - 2, rect.right - 3, rect.bottom - 1}, kAccent, kPaintOverlay);
  }));
  // These colours are translucent and Face stacks its fills, so the middle comes out denser than
  // its own alpha of 0x80.
  images.push_back(Draw("selection", 8, 8, Face(0xA03D8BFD, 0x803D8BFD, 0xC03D8BFD, 3)));
  images.push_back(Draw("splitter", 6, 6, Face(kEdge, kEdge, kEdge, 2)));
  return images;
}
