/*
 * Draws lines, filled shapes, gradients and graphs with OpenGL primitives. A draw is first offered
 * to the software drawer through PaintedInSoftware; when that declines, BeginShape usually takes
 * colour and paint mode, and the draw ends if it returns false. LineTo and the one-point LineToF
 * add vertices to one open line strip, counted in runCount, until LineToF without arguments closes
 * it. Thicker curves take their normals from ComputePolylineNormals, lay out three strips in
 * shapeVertices and have PaintFringedStrip draw them with soft edges. The vertex, colour and
 * normal arrays are shared, so a draw that uses them overwrites what the last one left.
 */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YColorSource.h"
#include "gui/drawing/opengl/ArrayColor.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"

namespace gl = platform::gl;
using platform::GL;

namespace {

YRect Normalised(const YRect& rect) {
  return YRect{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom)};
}

// v / |v|; a zero vector stays zero.
void Unit(double& x, double& y) {
  const double length = std::sqrt(x * x + y * y);
  if (length == 0) return;
  x /= length;
  y /= length;
}

}  // namespace

// A stride of 0 means packed entries, so Vertex has to be two floats without padding; the colours
// are four bytes each in the order ArrayColor makes. The colour array is switched off afterwards,
// since a later draw without colours would otherwise still read from this pointer.
void YDrawerOpenGL::DrawVertexArray(platform::gl::Enum primitive, const Vertex* vertices, std::int32_t count,
                                    const std::uint32_t* vertexColors) {
  const platform::GLFunctions& f = GL();
  f.VertexPointer(2, gl::kFloat, 0, vertices);
  if (vertexColors != nullptr) {
    f.EnableClientState(gl::kColorArray);
    f.ColorPointer(4, gl::kUnsignedByte, 0, vertexColors);
  }
  f.DrawArrays(primitive, 0, count);
  if (vertexColors != nullptr) f.DisableClientState(gl::kColorArray);
}

// Leaves a line strip open on success; LineToF without arguments closes it. The width is set
// before Begin because GL refuses it between Begin and End. On false nothing was opened.
bool YDrawerOpenGL::StartLineRun(const YPen& pen) {
  if (!BeginShape(pen.color, pen.paintMode)) return false;
  GL().LineWidth(float(pen.width));
  GL().Begin(gl::kLineStrip);
  return true;
}

void YDrawerOpenGL::AppendRunVertex(const YPen& pen, float x, float y) {
  // A run keeps the paint mode and width of its first call; later calls change only the colour.
  if (runCount == 0) {
    // Returning here leaves runCount at 0, so the next point tries to start the run again.
    if (!StartLineRun(pen)) return;
  } else {
    SetColor(pen.color);
  }
  GL().Vertex2f(x, y);
  ++runCount;
}

void YDrawerOpenGL::LineTo(YPoint point, const YPen& pen) {
  Guarded("YDrawerOpenGL::LineTo", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.LineTo(point, pen); })) return;
    AppendRunVertex(pen, float(point.x), float(point.y));
  });
}

void YDrawerOpenGL::LineToF(YPointF point, const YPen& pen) {
  Guarded("YDrawerOpenGL::LineToF", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.LineToF(point, pen); })) return;
    AppendRunVertex(pen, float(point.x), float(point.y));
  });
}

void YDrawerOpenGL::LineToF() {
  Guarded("YDrawerOpenGL::LineToF", [&] {
    // The software drawer's run ends too: it keeps its own.
    if (mirrorDrawer != nullptr) mirrorDrawer->LineToF();
    // Points painted in software never raise runCount, so it can be 0 here; End without a Begin
    // would be a GL error.
    if (runCount == 0) return;
    runCount = 0;
    GL().End();
  });
}

void YDrawerOpenGL::DrawSegment(const YPen& pen, float x0, float y0, float x1, float y1) {
  const platform::GLFunctions& f = GL();
  if (!BeginShape(pen.color, pen.paintMode)) return;
  f.LineWidth(float(pen.width));
  f.Begin(gl::kLines);
  f.Vertex2f(x0, y0);
  f.Vertex2f(x1, y1);
  f.End();
}

void YDrawerOpenGL::Line(YPoint from, YPoint to, const YPen& pen) {
  Guarded("YDrawerOpenGL::Line", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.Line(from, to, pen); })) return;
    DrawSegment(pen, float(from.x), float(from.y), float(to.x), float(to.y));
  });
}

void YDrawerOpenGL::LineToF(YPointF from, YPointF to, const YPen& pen) {
  Guarded("YDrawerOpenGL::LineToF", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.LineToF(from, to, pen); })) return;
    DrawSegment(pen, float(from.x), float(from.y), float(to.x), float(to.y));
  });
}

void YDrawerOpenGL::Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::Rectangle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.Rectangle(rect, color, mode); })) return;
    const YRect r = Normalised(rect);
    const platform::GLFunctions& f = GL();
    if (!BeginShape(color, mode)) return;
    // Width is kept by GL from earlier pens, so it is set back to 1. The loop joins the last
    // corner to the first by itself.
    f.LineWidth(1);
    f.Begin(gl::kLineLoop);
    f.Vertex2i(r.left, r.top);
    f.Vertex2i(r.right, r.top);
    f.Vertex2i(r.right, r.bottom);
    f.Vertex2i(r.left, r.bottom);
    f.End();
  });
}

void YDrawerOpenGL::FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::FillRectangle", [&] {
    if (PaintedInSoftware(Normalised(rect), [&](YDrawer& software) { software.FillRectangle(rect, color, mode); }))
      return;
    const YRect r = Normalised(rect);
    const platform::GLFunctions& f = GL();
    if (!BeginShape(color, mode)) return;
    f.Begin(gl::kQuads);
    // Whole coordinates are pixel centres and the edges inclusive, so the quad grows by half a
    // pixel on each side: columns 3 to 3 fill 2.5 to 3.5, exactly one pixel.
    f.Vertex2f(float(r.left - 0.5), float(r.top - 0.5));
    f.Vertex2f(float(r.right + 0.5), float(r.top - 0.5));
    f.Vertex2f(float(r.right + 0.5), float(r.bottom + 0.5));
    f.Vertex2f(float(r.left - 0.5), float(r.bottom + 0.5));
    f.End();
  });
}

void YDrawerOpenGL::FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                                          std::int32_t direction, std::int32_t mode) {
  Guarded("YDrawerOpenGL::FillRectangleGradient", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillRectangleGradient(rect, startColor, endColor, direction, mode); })) return;
    // Not normalised as in FillRectangle: here a reversed rectangle draws nothing.
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    const platform::GLFunctions& f = GL();
    if (!BeginShape(startColor, mode)) return;
    // Direction 1 runs from the left edge to the right one, any other from the top to the bottom.
    const bool acrossX = direction == 1;
    f.Begin(gl::kQuads);
    // GL blends the corner colours across the quad. Top left is always the start colour and bottom
    // right the end colour; the other two depend on the direction. With direction 1 the top right
    // corner takes the end and the bottom left the start, so each column has one colour.
    SetColor(startColor);
    f.Vertex2f(float(rect.left - 0.5), float(rect.top - 0.5));
    SetColor(acrossX ? endColor : startColor);
    f.Vertex2f(float(rect.right + 0.5), float(rect.top - 0.5));
    SetColor(endColor);
    f.Vertex2f(float(rect.right + 0.5), float(rect.bottom + 0.5));
    SetColor(acrossX ? startColor : endColor);
    f.Vertex2f(float(rect.left - 0.5), float(rect.bottom + 0.5));
    f.End();
  });
}

void YDrawerOpenGL::FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::FillTriangle", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillTriangle(a, b, c, color, mode); })) return;
    // Each corner moves half a pixel outwards along the sum of the unit vectors away from its two
    // neighbours, so the edges cover what the software drawer's do.
    double ab[2] = {double(b.x) - a.x, double(b.y) - a.y};
    double bc[2] = {double(c.x) - b.x, double(c.y) - b.y};
    double ca[2] = {double(a.x) - c.x, double(a.y) - c.y};
    Unit(ab[0], ab[1]);
    Unit(bc[0], bc[1]);
    Unit(ca[0], ca[1]);
    const platform::GLFunctions& f = GL();
    if (!BeginShape(color, mode)) return;
    f.Begin(gl::kTriangles);
    // For a = (0, 0), b = (10, 0) and c = (0, 10), ab is (1, 0) and ca is (0, -1), so a moves to
    // (-0.5, -0.5).
    f.Vertex2f(float(a.x + 0.5 * (ca[0] - ab[0])), float(a.y + 0.5 * (ca[1] - ab[1])));
    f.Vertex2f(float(b.x + 0.5 * (ab[0] - bc[0])), float(b.y + 0.5 * (ab[1] - bc[1])));
    f.Vertex2f(float(c.x + 0.5 * (bc[0] - ca[0])), float(c.y + 0.5 * (bc[1] - ca[1])));
    f.End();
  });
}

void YDrawerOpenGL::PolyLine(std::span<const YPoint> points, const YPen& pen, YPoint offset) {
  Guarded("YDrawerOpenGL::PolyLine", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.PolyLine(points, pen, offset); })) return;
    if (points.size() < 2) return;
    const platform::GLFunctions& f = GL();
    if (!BeginShape(pen.color, pen.paintMode)) return;
    f.LineWidth(float(pen.width));
    f.Begin(gl::kLineStrip);
    for (const YPoint& point : points) f.Vertex2i(point.x + offset.x, point.y + offset.y);
    f.End();
  });
}

// Fills normals with one entry for each point, of length scale, replacing what an earlier call
// left. A single point gets a zero normal, no points leave nothing to write. The result holds
// until the next call.
void YDrawerOpenGL::ComputePolylineNormals(std::span<const YPointF> points, double scale) {
  const std::int32_t n = static_cast<std::int32_t>(points.size());
  Normal* out = normals.Resize(n);
  if (n < 2) {
    if (n == 1) out[0] = Normal{0, 0};
    return;
  }
  // Segment k (from point k - 1 to k) made unit length and turned a quarter: its normal, kept at k.
  for (std::int32_t k = 1; k < n; ++k) {
    double dx = points[std::size_t(k)].x - points[std::size_t(k - 1)].x;
    double dy = points[std::size_t(k)].y - points[std::size_t(k - 1)].y;
    // The lower bound keeps two equal points from dividing by zero; their normal becomes (0, 0).
    const double length = std::sqrt(std::max(dx * dx + dy * dy, 1e-10));
    dx /= length;
    dy /= length;
    // A segment running right, (1, 0), gets (0, 1), which points down the screen.
    out[k] = Normal{-dy, dx};
  }
  // The loop below overwrites out[k] with the joined normal, so the segment's own one travels on
  // in incoming; out[k + 1] is still untouched when it is read. The first and last point have one
  // segment and take its normal as it is.
  Normal incoming = out[1];
  out[0] = incoming;
  // Inner corners join along the bisector; a near reversal keeps the incoming normal.
  for (std::int32_t k = 1; k < n - 1; ++k) {
    const Normal outgoing = out[k + 1];
    double sx = incoming.x + outgoing.x, sy = incoming.y + outgoing.y;
    const Normal own = incoming;
    // Between a segment to the right and one down, the normals (0, 1) and (-1, 0) sum to (-1, 1),
    // which passes the test and becomes about (-0.71, 0.71). A full reversal sums to zero and has
    // no direction to take.
    if (std::fabs(sx) + std::fabs(sy) > 0.5) {
      const double length = std::sqrt(std::max(sx * sx + sy * sy, 1e-10));
      out[k] = Normal{sx / length, sy / length};
    } else {
      out[k] = own;
    }
    incoming = outgoing;
  }
  out[n - 1] = incoming;
  if (std::fabs(scale - 1) > 1e-10) {
    for (std::int32_t k = 0; k < n; ++k) out[k] = Normal{out[k].x * scale, out[k].y * scale};
  }
}

// The shape vertices hold three strips of 2 x count vertices: the two fringes and the core, pairs of
// (outer, inner), (outer, inner) and (one side, other side); the colour array the fringes' colours.
void YDrawerOpenGL::PaintFringedStrip(std::int32_t count, std::uint32_t color) {
  const std::int32_t strip = 2 * count;
  // Both fringes use the same colours, transparent outside and full inside, so one array serves
  // two draws; GL fades between the two across the strip.
  std::uint32_t* shades = colors.Resize(strip);
  const std::uint32_t full = ArrayColor(color);
  for (std::int32_t i = 0; i < count; ++i) {
    shades[2 * i] = TransparentArrayColor(full);
    shades[2 * i + 1] = full;
  }
  DrawVertexArray(gl::kTriangleStrip, shapeVertices.GetItems(), strip, shades);
  DrawVertexArray(gl::kTriangleStrip, shapeVertices.GetItems() + strip, strip, shades);
  // The core has no colour array and needs the current colour, which GL leaves undefined after
  // drawing with one.
  SetColor(color);
  DrawVertexArray(gl::kTriangleStrip, shapeVertices.GetItems() + 2 * strip, strip, nullptr);
}

void YDrawerOpenGL::PolyLineF(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  Guarded("YDrawerOpenGL::PolyLineF", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.PolyLineF(points, pen, offset); })) return;
    if (points.size() < 2) return;
    const std::int32_t n = static_cast<std::int32_t>(points.size());
    if (!BeginShape(pen.color, pen.paintMode)) return;
    // Up to this width h would be 0 or less and k could not be formed, so GL's own line is drawn.
    if (pen.width <= 1) {
      GL().LineWidth(float(pen.width));
      Vertex* line = shapeVertices.Resize(n);
      for (std::int32_t i = 0; i < n; ++i)
        line[i] = Vertex{float(points[std::size_t(i)].x + offset.x), float(points[std::size_t(i)].y + offset.y)};
      DrawVertexArray(gl::kLineStrip, line, n, nullptr);
      return;
    }
    // The solid core reaches h from the centre line, the fringe one pixel further, fading to 0.
    const double h = pen.width * 0.5 - 0.5;
    ComputePolylineNormals(points, h);
    // The normals have length h, so k stretches them to the outer edge. For width 4, h is 1.5 and
    // k is 2.5 / 1.5: the core spans 1.5 to each side and the fringe ends at 2.5.
    const double k = (pen.width * 0.5 + 0.5) / h;
    Vertex* v = shapeVertices.Resize(6 * n);
    for (std::int32_t i = 0; i < n; ++i) {
      const double qx = points[std::size_t(i)].x + offset.x, qy = points[std::size_t(i)].y + offset.y;
      const Normal& m = normals[i];
      // The strips start at 0, 2n and 4n: the fringe on the normal's side, the fringe opposite,
      // the core. Outer points come first in each fringe pair to match the colours of
      // PaintFringedStrip.
      v[2 * i] = Vertex{float(qx + k * m.x), float(qy + k * m.y)};
      v[2 * i + 1] = Vertex{float(qx + m.x), float(qy + m.y)};
      v[2 * n + 2 * i] = Vertex{float(qx - k * m.x), float(qy - k * m.y)};
      v[2 * n + 2 * i + 1] = Vertex{float(qx - m.x), float(qy - m.y)};
      v[4 * n + 2 * i] = Vertex{float(qx + m.x), float(qy + m.y)};
      v[4 * n + 2 * i + 1] = Vertex{float(qx - m.x), float(qy - m.y)};
    }
    PaintFringedStrip(n, pen.color);
  });
}

template <class Point>
void YDrawerOpenGL::PaintPolygon(std::span<const Point> points, std::uint32_t color, std::int32_t mode,
                                 YPoint offset) {
  if (points.size() < 3) return;
  const std::int32_t n = static_cast<std::int32_t>(points.size());
  Vertex* v = shapeVertices.Resize(n);
  for (std::int32_t i = 0; i < n; ++i)
    v[i] = Vertex{float(points[std::size_t(i)].x + offset.x), float(points[std::size_t(i)].y + offset.y)};
  if (!BeginShape(color, mode)) return;
  // GL defines the result of a polygon only for a convex outline, so the points have to form one.
  // They are used as given, without the half pixel that FillRectangle adds.
  DrawVertexArray(gl::kPolygon, v, n, nullptr);
}

void YDrawerOpenGL::FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode,
                                YPoint offset) {
  Guarded("YDrawerOpenGL::FillPolygon", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillPolygon(points, color, mode, offset); })) return;
    PaintPolygon(points, color, mode, offset);
  });
}

void YDrawerOpenGL::FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode,
                                YPoint offset) {
  Guarded("YDrawerOpenGL::FillPolygon", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.FillPolygon(points, color, mode, offset); })) return;
    PaintPolygon(points, color, mode, offset);
  });
}

void YDrawerOpenGL::PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  Guarded("YDrawerOpenGL::PaintHorizontalPolyLine", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.PaintHorizontalPolyLine(points, pen, offset); })) return;
    if (points.size() < 2) return;
    if (pen.width <= 1) {
      PolyLineF(points, pen, offset);
      return;
    }
    const std::int32_t n = static_cast<std::int32_t>(points.size());
    const double h = pen.width * 0.5 - 0.5;
    // Top and bottom of each column in the extra vertices, pairs (top, bottom).
    Vertex* column = extraVertices.Resize(2 * n);
    for (std::int32_t i = 0; i < n; ++i) {
      const double x = points[std::size_t(i)].x + offset.x, y = points[std::size_t(i)].y + offset.y;
      column[2 * i] = Vertex{float(x), float(y - h)};
      column[2 * i + 1] = Vertex{float(x), float(y + h)};
    }
    // A curve of one point per pixel column: steep parts are widened by their neighbours, w - 1
    // passes, backwards first, so they keep a full stroke.
    if (points[1].x == points[0].x + 1) {
      // Running against the direction read keeps the neighbour's value free of this pass's
      // changes, so each pass reaches one column further, to the left and to the right in turn.
      // With width 3 and y of 0, 10 and 20, h is 1 and the middle column, first 9 to 11, becomes
      // -1 to 11 and then -1 to 21.
      for (std::int32_t pass = 0; pass < pen.width - 1; ++pass) {
        if (pass % 2 == 0) {
          for (std::int32_t i = n - 1; i >= 1; --i) {
            column[2 * i].y = std::min(column[2 * i].y, column[2 * i - 2].y);
            column[2 * i + 1].y = std::max(column[2 * i + 1].y, column[2 * i - 1].y);
          }
        } else {
          for (std::int32_t i = 0; i < n - 1; ++i) {
            column[2 * i].y = std::min(column[2 * i].y, column[2 * i + 2].y);
            column[2 * i + 1].y = std::max(column[2 * i + 1].y, column[2 * i + 3].y);
          }
        }
      }
    }
    // Unit length makes the fringe one pixel wide, as the columns already contain the thickness.
    ComputePolylineNormals(points, 1);
    if (!BeginShape(pen.color, pen.paintMode)) return;
    Vertex* v = shapeVertices.Resize(6 * n);
    for (std::int32_t i = 0; i < n; ++i) {
      const Vertex top = column[2 * i], bottom = column[2 * i + 1];
      const Normal& m = normals[i];
      // The fringe goes up from the top and down from the bottom, which holds for points running
      // left to right, whose normals point down.
      v[2 * i] = Vertex{float(top.x - m.x), float(top.y - m.y)};
      v[2 * i + 1] = top;
      v[2 * n + 2 * i] = Vertex{float(bottom.x + m.x), float(bottom.y + m.y)};
      v[2 * n + 2 * i + 1] = bottom;
      v[4 * n + 2 * i] = top;
      v[4 * n + 2 * i + 1] = bottom;
    }
    PaintFringedStrip(n, pen.color);
  });
}

void YDrawerOpenGL::PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                         const YColorSource& source, std::int32_t mode, YPoint offset) {
  Guarded("YDrawerOpenGL::PaintHorizontalGraph", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.PaintHorizontalGraph(points, baseLevel, source, mode, offset); })) return;
    const std::int32_t n = points.GetCount();
    if (n < 2) return;
    const std::uint32_t baseColor = source.GetSecondColor(0);
    if (!BeginShape(baseColor, mode)) return;
    Vertex* v = shapeVertices.Resize(2 * n);
    std::uint32_t* shades = colors.Resize(2 * n);
    // A source of one colour shades the base line alike; a gradient runs along the curve only and
    // leaves the base line in the base colour.
    const bool uniform = source.IsUniform();
    const float step = 1.0f / float(n);
    const double base = double(baseLevel) + offset.y;
    for (std::int32_t i = 0; i < n; ++i) {
      const YPointF& point = points[i];
      const float t = float(i) * step;
      const std::uint32_t top = ArrayColor(source.GetFirstColor(t));
      // Pairs of curve point and base point at the same x, so the strip fills between them whether
      // the curve lies above or below the base.
      v[2 * i] = Vertex{float(point.x + offset.x), float(point.y + offset.y)};
      v[2 * i + 1] = Vertex{float(point.x + offset.x), float(base)};
      shades[2 * i] = top;
      shades[2 * i + 1] = uniform ? top : ArrayColor(baseColor);
    }
    DrawVertexArray(gl::kTriangleStrip, v, 2 * n, shades);
  });
}

void YDrawerOpenGL::PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points,
                                                 const YAlignedArray<YPointF, 32>& lowerPoints, std::uint32_t color,
                                                 std::int32_t mode, YPoint offset) {
  Guarded("YDrawerOpenGL::PaintHorizontalIntervalGraph", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.PaintHorizontalIntervalGraph(points, lowerPoints, color, mode, offset); })) return;
    const std::int32_t n = std::min(points.GetCount(), lowerPoints.GetCount());
    if (n < 2) return;
    if (!BeginShape(color, mode)) return;
    Vertex* v = shapeVertices.Resize(2 * n);
    for (std::int32_t i = 0; i < n; ++i) {
      // Each pair keeps its two own x values, so the lists need not share their columns; GL fills
      // between them in one colour.
      v[2 * i] = Vertex{float(lowerPoints[i].x + offset.x), float(lowerPoints[i].y + offset.y)};
      v[2 * i + 1] = Vertex{float(points[i].x + offset.x), float(points[i].y + offset.y)};
    }
    DrawVertexArray(gl::kTriangleStrip, v, 2 * n, nullptr);
  });
}

void YDrawerOpenGL::SetPixel(YPoint point, std::uint32_t color) {
  Guarded("YDrawerOpenGL::SetPixel", [&] {
    if (PaintedInSoftware(YRect{point.x, point.y, point.x, point.y}, [&](YDrawer& software) { software.SetPixel(point, color); })) return;
    if (!CanDraw()) return;
    const platform::GLFunctions& f = GL();
    ApplyScissor();
    SetColor(color);
    // No paint mode is passed, so ordinary alpha blending is set directly: an alpha of 255
    // replaces the pixel, 0 leaves it.
    f.BlendFunc(gl::kSrcAlpha, gl::kOneMinusSrcAlpha);
    f.Begin(gl::kPoints);
    f.Vertex2i(point.x, point.y);
    f.End();
  });
}
