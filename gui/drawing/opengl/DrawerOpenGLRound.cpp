/*
 * Draws outlined and filled round rectangles and circles in OpenGL. Each shape first offers itself
 * to the software painter and stops there if that took it; sizes too small to have a curve become
 * a plain rectangle or a single pixel. Outlines, and fills with a large radius, take one quarter
 * arc from ComputeQuarterArc and mirror it into the four quadrants. Small fills are painted
 * through alpha masks that are built once per radius and kept. The arc, vertex and colour arrays
 * are members shared by all the shapes, so each call overwrites what the last one left there.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/system/Guard.h"
#include "gui/drawing/opengl/ArrayColor.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"

namespace gl = platform::gl;
using platform::GL;

// Fills arcRising and arcFalling with count points of a quarter turn, evenly spaced in angle. In
// either form arcRising grows with the index and arcFalling shrinks, which lets callers walk a
// quadrant in either direction by swapping the two. The plain form gives offsets from a circle's
// centre, the complement gives insets from the sides of a corner's box. With radius 10 and count 1
// the angle is 45 degrees: both arrays hold about 7.07, or about 2.93 as the complement.
void YDrawerOpenGL::ComputeQuarterArc(double radius, std::int32_t count, bool complement) {
  double* a = arcRising.Resize(count);
  double* b = arcFalling.Resize(count);
  // Strictly between 0 and a quarter turn: the callers emit the axis points themselves.
  const double step = std::numbers::pi / (2.0 * (count + 1));
  for (std::int32_t i = 0; i < count; ++i) {
    const double theta = (i + 1) * step;
    const double s = std::sin(theta), c = std::cos(theta);
    if (complement) {
      a[i] = radius - radius * c;
      b[i] = radius - radius * s;
    } else {
      a[i] = radius * s;
      b[i] = radius * c;
    }
  }
}

void YDrawerOpenGL::RoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                   std::int32_t mode) {
  Guarded("YDrawerOpenGL::RoundRectangle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.RoundRectangle(rect, cornerSize, color, mode); })) return;
    if (cornerSize < 1) {
      Rectangle(rect, color, mode);
      return;
    }
    const std::int32_t r = cornerSize;
    if (!BeginShape(color, mode)) return;
    GL().LineWidth(1);
    // One arc point per pixel of corner size, as insets from the rectangle's sides.
    ComputeQuarterArc(r, r, true);
    const double* a = arcRising.GetItems();
    const double* b = arcFalling.GetItems();
    const double left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // Four arcs of r points and two end points for each of the four straight sides. With r = 5
    // that is 28 vertices.
    Vertex* v = shapeVertices.Resize(4 * r + 8);
    std::int32_t k = 0;
    auto put = [&](double x, double y) { v[k++] = Vertex{float(x), float(y)}; };
    put(left + r, top);
    put(right - r, top);
    // Clockwise from the top side: arcFalling shrinks, so x runs out to the right side while y
    // comes down. The next corner swaps the arrays to keep the direction, and a line loop needs
    // that unbroken order.
    for (std::int32_t i = 0; i < r; ++i) put(right - b[i], top + a[i]);
    put(right, top + r);
    put(right, bottom - r);
    for (std::int32_t i = 0; i < r; ++i) put(right - a[i], bottom - b[i]);
    put(right - r, bottom);
    put(left + r, bottom);
    for (std::int32_t i = 0; i < r; ++i) put(left + b[i], bottom - a[i]);
    put(left, bottom - r);
    put(left, top + r);
    for (std::int32_t i = 0; i < r; ++i) put(left + a[i], top + b[i]);
    DrawVertexArray(gl::kLineLoop, v, k, nullptr);
  });
}

void YDrawerOpenGL::FillRoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                       std::int32_t mode) {
  Guarded("YDrawerOpenGL::FillRoundRectangle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillRoundRectangle(rect, cornerSize, color, mode); })) return;
    // The corners may come in either order; all that follows needs left <= right and top <=
    // bottom.
    const YRect n{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                  std::max(rect.top, rect.bottom)};
    // Both edges belong to the rectangle, hence the + 1. The 64-bit sum holds even when the edges
    // lie at opposite ends of the 32-bit range.
    const std::int64_t width = std::int64_t{n.right} - n.left + 1, height = std::int64_t{n.bottom} - n.top + 1;
    // Keeps at least one row and one column between opposite corners. A rectangle 10 wide and 7
    // high allows (7 - 1) / 2 = 3, so the corners take 6 rows and leave one.
    const std::int32_t r = static_cast<std::int32_t>(std::min<std::int64_t>(cornerSize, (std::min(width, height) - 1) / 2));
    if (r < 1) {
      FillRectangle(n, color, mode);
      return;
    }
    if (r <= YCircleMaskSet::kLargestRadius) {
      YAlphaMask& mask = roundRectangleMasks.Get(r);
      // First use of this radius: a square of 2r by 2r whose corners meet in the middle, so that
      // each quadrant is one corner.
      if (mask.IsEmpty()) {
        mask.SetSize(YSize{2 * r, 2 * r});
        mask.Fill(0);
        FillRoundRectangleMask(mask, YRect{0, 0, 2 * r - 1, 2 * r - 1}, r, 255);
      }
      // Four corners from the disc, three rectangles between them.
      AlphaMask(YRect{n.left, n.top, n.left + r - 1, n.top + r - 1}, mask, YPoint{0, 0}, color, mode);
      // The last point picks the quadrant of the mask: (0, r) is its lower left.
      AlphaMask(YRect{n.left, n.bottom - r + 1, n.left + r - 1, n.bottom}, mask, YPoint{0, r}, color, mode);
      AlphaMask(YRect{n.right - r + 1, n.top, n.right, n.top + r - 1}, mask, YPoint{r, 0}, color, mode);
      AlphaMask(YRect{n.right - r + 1, n.bottom - r + 1, n.right, n.bottom}, mask, YPoint{r, r}, color, mode);
      // The seven pieces touch but never overlap, so a translucent colour is not laid twice on a
      // pixel. For 0..9 both ways and r = 3, the strips cover x 3..6 in rows 0..2 and 7..9, and
      // the middle covers rows 3..6 at full width.
      FillRectangle(YRect{n.left + r, n.top, n.right - r, n.top + r - 1}, color, mode);
      FillRectangle(YRect{n.left + r, n.bottom - r + 1, n.right - r, n.bottom}, color, mode);
      FillRectangle(YRect{n.left, n.top + r, n.right, n.bottom - r}, color, mode);
      return;
    }
    // Large corners are geometry with hard edges, swept left to right in vertical pairs.
    if (!BeginShape(color, mode)) return;
    ComputeQuarterArc(r, r, true);
    const double* a = arcRising.GetItems();
    const double* b = arcFalling.GetItems();
    // Moved out by half a pixel to cover the edge pixels whole: 0..9 becomes -0.5..9.5, ten wide.
    const double left = n.left - 0.5, top = n.top - 0.5, right = n.right + 0.5, bottom = n.bottom + 0.5;
    Vertex* v = shapeVertices.Resize(4 * r + 4);
    std::int32_t k = 0;
    auto put = [&](double x, double y) { v[k++] = Vertex{float(x), float(y)}; };
    put(left, top + r);
    put(left, bottom - r);
    // Each pair shares one x, upper point first. The left arcs open from the side to full height,
    // the right ones close again, and the strip between the two loops fills the middle.
    for (std::int32_t i = 0; i < r; ++i) {
      put(left + a[i], top + b[i]);
      put(left + a[i], bottom - b[i]);
    }
    for (std::int32_t i = 0; i < r; ++i) {
      put(right - b[i], top + a[i]);
      put(right - b[i], bottom - a[i]);
    }
    put(right, top + r);
    put(right, bottom - r);
    DrawVertexArray(gl::kTriangleStrip, v, k, nullptr);
  });
}

void YDrawerOpenGL::Circle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::Circle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.Circle(centre, radius, color, mode); })) return;
    if (radius <= 0) {
      SetPixel(centre, color);
      return;
    }
    const std::int32_t r = radius;
    if (!BeginShape(color, mode)) return;
    GL().LineWidth(1);
    ComputeQuarterArc(r, r, false);
    const double* a = arcRising.GetItems();
    const double* b = arcFalling.GetItems();
    const double cx = centre.x, cy = centre.y;
    // Four points on the axes and r points in each quadrant between them; the line loop joins the
    // last to the first.
    Vertex* v = shapeVertices.Resize(4 * r + 4);
    std::int32_t k = 0;
    auto put = [&](double x, double y) { v[k++] = Vertex{float(x), float(y)}; };
    // Clockwise from the top.
    put(cx, cy - r);
    for (std::int32_t i = 0; i < r; ++i) put(cx + a[i], cy - b[i]);
    put(cx + r, cy);
    for (std::int32_t i = 0; i < r; ++i) put(cx + b[i], cy + a[i]);
    put(cx, cy + r);
    for (std::int32_t i = 0; i < r; ++i) put(cx - a[i], cy + b[i]);
    put(cx - r, cy);
    for (std::int32_t i = 0; i < r; ++i) put(cx - b[i], cy - a[i]);
    DrawVertexArray(gl::kLineLoop, v, k, nullptr);
  });
}

void YDrawerOpenGL::FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::FillCircle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillCircle(centre, radius, color, mode); })) return;
    if (radius < 1) {
      SetPixel(centre, color);
      return;
    }
    const std::int32_t r = radius;
    if (r <= YCircleMaskSet::kLargestRadius) {
      YAlphaMask& mask = circleMasks.Get(r);
      if (mask.IsEmpty()) {
        // An odd side gives the disc a centre pixel: radius 3 makes a 7 by 7 mask with its centre
        // at (3, 3).
        mask.SetSize(YSize{2 * r + 1, 2 * r + 1});
        mask.Fill(0);
        mask.FillCircle(r, r, r, 255);
      }
      AlphaMask(YRect{centre.x - r, centre.y - r, centre.x + r, centre.y + r}, mask, YPoint{0, 0}, color, mode);
      return;
    }
    if (!BeginShape(color, mode)) return;
    // The inner ring at r - 0.5 is solid; a rim out to r + 0.5 fades to transparent.
    const double inner = r - 0.5;
    ComputeQuarterArc(inner, r, false);
    const std::int32_t ring = 4 * r + 4;
    // The rim strip takes two vertices per ring point, and one more pair to close it.
    Vertex* v = shapeVertices.Resize(2 * ring + 2);
    Vertex* solid = extraVertices.Resize(ring);
    std::uint32_t* shades = colors.Resize(2 * ring + 2);
    const double* a = arcRising.GetItems();
    const double* b = arcFalling.GetItems();
    const double cx = centre.x, cy = centre.y;
    // Scaling an offset from the centre by this moves it outward by exactly one pixel, from r -
    // 0.5 to r + 0.5.
    const double grow = (r + 0.5) / inner;
    std::int32_t k = 0;
    auto put = [&](double dx, double dy) {
      // The solid polygon and the rim use the very same inner vertex, so no gap can open between
      // them.
      solid[k] = Vertex{float(cx + dx), float(cy + dy)};
      v[2 * k] = solid[k];
      v[2 * k + 1] = Vertex{float(cx + dx * grow), float(cy + dy * grow)};
      ++k;
    };
    put(0, -inner);
    for (std::int32_t i = 0; i < r; ++i) put(a[i], -b[i]);
    put(inner, 0);
    for (std::int32_t i = 0; i < r; ++i) put(b[i], a[i]);
    put(0, inner);
    for (std::int32_t i = 0; i < r; ++i) put(-a[i], b[i]);
    put(-inner, 0);
    for (std::int32_t i = 0; i < r; ++i) put(-b[i], -a[i]);
    // A strip does not close itself, so the first pair is repeated at the end.
    v[2 * ring] = v[0];
    v[2 * ring + 1] = v[1];
    const std::uint32_t full = ArrayColor(color);
    // Even entries are inner vertices in the full colour, odd ones outer and transparent. The
    // extra turn colours the closing pair.
    for (std::int32_t i = 0; i < ring + 1; ++i) {
      shades[2 * i] = full;
      shades[2 * i + 1] = TransparentArrayColor(full);
    }
    DrawVertexArray(gl::kPolygon, solid, ring, nullptr);
    DrawVertexArray(gl::kTriangleStrip, v, 2 * ring + 2, shades);
  });
}
