/*
 * Drives the drawer and checks the GL primitives, vertex data, state calls and uploads that come
 * out of it, as kept by the recording `gl` object. A test opens a frame with StartFrame, makes its
 * drawing calls, then reads the recording; `gl.Forget()` separates one step from the next within a
 * test. The expected numbers follow one convention: whole coordinates are pixel centres and
 * rectangles include their right and bottom pixels, so a filled span 0..99 has its edges at -0.5
 * and 99.5. The last test needs no frame, since it computes mask coverage in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/drawer/FixedColorSource.h"
#include "tests/gui/drawing/fonts/FakeFont.h"
#include "tests/gui/drawing/opengl/OpenGLTestSupport.h"

namespace gl = platform::gl;

namespace {

// A grey bitmap, held by pointer: bitmaps do not move.
std::unique_ptr<YBitmap> Filled(std::int32_t width, std::int32_t height) {
  auto bitmap = std::make_unique<YBitmap>(YSize{width, height});
  // The tests here look at geometry and vertex colours, not at texel values, so an even opaque
  // fill is enough.
  bitmap->Fill(0xFF808080u);
  return bitmap;
}

// Recorded vertex colours have red in the lowest byte, while the colours given to the drawer have
// blue there. Alpha is the top byte in both, so one shift serves.
std::uint32_t AlphaOf(const RecordingGL::Vertex& vertex) { return vertex.color >> 24; }

}  // namespace

using OpenGLBlits = RecordedDrawerTest;

// The destination asks for 100 x 100 pixels, but from (80, 40) a 100 x 50 image has only 20 x 10
// left. The quad has to shrink to pixels 0..19 and 0..9, with edges at 19.5 and 9.5, and its
// texture coordinates start at 80/100 and 40/50, both 0.8.
TEST_F(OpenGLBlits, BitBltKeepsItsSourceInsideTheImage) {
  StartFrame(200, 200);
  const auto bitmap = Filled(100, 50);
  drawer.BitBlt(YRect{0, 0, 99, 99}, *bitmap, YPoint{80, 40}, 200, kPaintAlphaBlend);
  auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  const Bounds b = BoundsOf(quads[0].vertices);
  EXPECT_EQ(b.right, 19.5f);
  EXPECT_EQ(b.bottom, 9.5f);
  EXPECT_FLOAT_EQ(quads[0].vertices[0].s, 0.8f);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].s, 1.0f);
  EXPECT_FLOAT_EQ(quads[0].vertices[0].t, 0.8f);
  // The opacity argument travels in the vertex colour: 200 is 0xC8 in the alpha byte, and white
  // leaves the texture's own colours unchanged.
  EXPECT_EQ(quads[0].vertices[0].color, 0xC8FFFFFFu);
  // A negative source position starts the destination later instead of reading before the image.
  gl.Forget();
  // Ten columns are missing on the left, so drawing starts at pixel 10, whose left edge is 9.5,
  // and the texture coordinate starts at 0 rather than below it.
  drawer.BitBlt(YRect{0, 0, 99, 99}, *bitmap, YPoint{-10, 0}, 255, kPaintAlphaBlend);
  quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(BoundsOf(quads[0].vertices).left, 9.5f);
  EXPECT_FLOAT_EQ(quads[0].vertices[0].s, 0.0f);
}

// Clipped-away masks must be dropped before a texture is made for them, which is why the texture
// count is checked along with the primitives.
TEST_F(OpenGLBlits, AlphaMaskOutsideTheClipDrawsNothing) {
  StartFrame();
  YAlphaMask mask;
  mask.SetSize(YSize{8, 8});
  mask.Fill(255);
  drawer.SetClipRect(YRect{10, 10, 20, 20});
  drawer.AlphaMask(YRect{30, 30, 37, 37}, mask, YPoint{0, 0}, 0xFF00FF00u, kPaintAlphaBlend);
  // This one ends at column 9, right beside the clip's first column 10. Both bounds are inclusive,
  // so they share no pixel.
  drawer.AlphaMask(YRect{0, 0, 9, 30}, mask, YPoint{0, 0}, 0xFF00FF00u, kPaintAlphaBlend);
  EXPECT_TRUE(gl.primitives.empty());
  EXPECT_EQ(gl.Count("GenTextures"), 0);
  // Columns and rows 10 to 12 overlap the clip, which is enough for the mask to be drawn. The
  // green used has equal red and blue bytes, so it reads the same in drawer and vertex order.
  drawer.AlphaMask(YRect{5, 5, 12, 12}, mask, YPoint{0, 0}, 0xFF00FF00u, kPaintAlphaBlend);
  ASSERT_EQ(gl.primitives.size(), 1u);
  EXPECT_EQ(gl.primitives[0].vertices[0].color, 0xFF00FF00u);
}

// Tiling is left to the texture's repeat mode: one quad covers the whole area, and its coordinates
// count tiles. The destination is 40 x 20 pixels and the tile 16 x 16, giving 40/16 = 2.5 and
// 20/16 = 1.25, starting from 0 at the destination's own corner.
TEST_F(OpenGLBlits, PatternTilesFromTheDestinationCorner) {
  StartFrame();
  const auto pattern = Filled(16, 16);
  drawer.PatBlt(YRect{10, 10, 49, 29}, *pattern, YRect{0, 0, 15, 15}, 255, kPaintAlphaBlend);
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].vertices[0].s, 0);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].s, 2.5f);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].t, 1.25f);
  EXPECT_EQ(gl.LastTexParameter(gl::kTextureWrapS), int(gl::kRepeat));
}

// StretchBltH stretches along x and repeats along y; StretchBltV does the reverse. With a 10 x 10
// source, the 40-pixel side holds 40/10 = 4 repeats while the 100-pixel side runs through the
// source once. A coordinate of 1 means the end of the 10-pixel part, not of the 32-pixel bitmap,
// as otherwise the repeat would bring in pixels from outside the part.
TEST_F(OpenGLBlits, StretchedStripsRepeatAcrossTheOtherSide) {
  StartFrame();
  const auto bitmap = Filled(32, 32);
  drawer.StretchBltH(YRect{0, 0, 99, 39}, *bitmap, YRect{0, 0, 9, 9}, 255, kPaintAlphaBlend);
  drawer.StretchBltV(YRect{0, 0, 39, 99}, *bitmap, YRect{0, 0, 9, 9}, 255, kPaintAlphaBlend);
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].s, 1);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].t, 4);
  EXPECT_FLOAT_EQ(quads[1].vertices[2].s, 4);
  EXPECT_FLOAT_EQ(quads[1].vertices[2].t, 1);
}

TEST_F(OpenGLBlits, RotatedBltAtZeroCoversWhatStretchBltCoversAndTurnsAnticlockwise) {
  StartFrame(200, 200);
  const auto bitmap = Filled(20, 10);
  drawer.StretchBlt(YRect{0, 0, 99, 49}, *bitmap, YRect{0, 0, 19, 9}, 255, kPaintAlphaBlend);
  drawer.RotatedBlt(YRect{0, 0, 99, 49}, *bitmap, YRect{0, 0, 19, 9}, 0, 255, kPaintAlphaBlend);
  // The rectangle's centre is (49.5, 24.5) and its top-left corner lies at (-50, -25) from there.
  // With y pointing down, an anticlockwise quarter turn maps (x, y) to (y, -x), so the offset
  // becomes (-25, 50).
  drawer.RotatedBlt(YRect{0, 0, 99, 49}, *bitmap, YRect{0, 0, 19, 9}, float(std::numbers::pi / 2), 255,
                    kPaintAlphaBlend);
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 3u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quads[1].vertices[i].x, quads[0].vertices[i].x);
    EXPECT_FLOAT_EQ(quads[1].vertices[i].y, quads[0].vertices[i].y);
    EXPECT_FLOAT_EQ(quads[1].vertices[i].s, quads[0].vertices[i].s);
  }
  // A quarter turn brings the picture's top-left corner to the bottom left.
  EXPECT_NEAR(quads[2].vertices[0].x, 49.5 - 25, 1e-4);
  EXPECT_NEAR(quads[2].vertices[0].y, 24.5 + 50, 1e-4);
}

// The sector is a triangle fan around the rectangle's centre, (50, 30) for a 101 x 61 rectangle,
// with its rim on the rectangle's edges. A full turn takes 10 vertices: the centre, the start, the
// points on the way round and the closing point.
TEST_F(OpenGLBlits, ArcSectorFans) {
  StartFrame(200, 200);
  const auto bitmap = Filled(20, 20);
  const YRect rect{0, 0, 100, 60};
  struct Case {
    double start, end;
    std::size_t vertices;
  };
  // Equal angles make an empty sector and draw nothing. The last case gives the half turn with its
  // angles swapped and expects the same fan as the case before it.
  for (const Case& c : {Case{0, 2 * std::numbers::pi, 10}, Case{1, 1, 0}, Case{0, std::numbers::pi, 7},
                        Case{std::numbers::pi, 0, 7}}) {
    gl.Forget();
    drawer.StretchBltArc(rect, *bitmap, YRect{0, 0, 19, 19}, c.start, c.end, 255, kPaintAlphaBlend);
    const auto fans = Primitives(gl::kTriangleFan);
    if (c.vertices == 0) {
      EXPECT_TRUE(fans.empty());
      continue;
    }
    ASSERT_EQ(fans.size(), 1u);
    const auto& v = fans[0].vertices;
    ASSERT_EQ(v.size(), c.vertices);
    EXPECT_FLOAT_EQ(v[0].x, 50);
    EXPECT_FLOAT_EQ(v[0].y, 30);
    EXPECT_FLOAT_EQ(v[0].s, 0.5f);
    // Angle 0 is the middle of the bottom edge, pushed out half a pixel.
    EXPECT_NEAR(v[1].x, 50.5, 1e-5);
    EXPECT_NEAR(v[1].y, 60.5, 1e-5);
    EXPECT_FLOAT_EQ(v[1].t, 1);
    // Tells the full turn, about 6.28, from the half turns, about 3.14. The full turn also passes
    // through the right half, so the checks below do not hold for it.
    if (c.end - c.start > 6 || c.start - c.end > 6) continue;
    // Half a turn clockwise from the bottom is the left half (the start is pushed out by half a pixel).
    for (std::size_t i = 2; i < v.size(); ++i) EXPECT_LE(v[i].x, 50.0f + 1e-4f);
    EXPECT_FLOAT_EQ(v[3].y, 30);  // the middle of the left edge
    EXPECT_FLOAT_EQ(v[3].x, -0.5f);
  }
}

// A default-constructed font is accepted by the text call and leaves no primitive behind.
TEST_F(OpenGLBlits, FontWithoutFaceDrawsNothing) {
  StartFrame();
  YFont font;
  drawer.AlignedTextOut(font, YRect{0, 0, 99, 20}, YString("text"), 0, 0xFFFFFFFFu, kPaintAlphaBlend);
  EXPECT_TRUE(gl.primitives.empty());
}

// Text is drawn as one textured quad for each glyph that has a mask. The space yields neither a
// quad nor an upload, so four characters give three of each.
TEST_F(OpenGLBlits, TextDrawsEveryGlyphMaskAndBlendsByTheTable) {
  StartFrame();
  FakeFont font;
  drawer.AlignedTextOut(font, YRect{0, 0, 99, 19}, YString("ab c"), 0, 0xFF20FF20u, kPaintAdd);
  auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(gl.texImages.size(), 3u);
  EXPECT_EQ(gl.texImages[0].internalFormat, int(gl::kAlpha));
  // The fake font advances 10 pixels for each character. The space still takes its advance, which
  // puts the third quad 30 pixels from the first instead of 20.
  EXPECT_FLOAT_EQ(BoundsOf(quads[1].vertices).left - BoundsOf(quads[0].vertices).left, 10);
  EXPECT_FLOAT_EQ(BoundsOf(quads[2].vertices).left - BoundsOf(quads[0].vertices).left, 30);
  EXPECT_EQ(quads[0].vertices[0].color, 0xFF20FF20u);
  EXPECT_EQ(gl.Named("BlendFunc")[0].args, (std::vector<double>{double(gl::kSrcAlpha), double(gl::kOne)}));
  // Overlay has no GL blend of its own: it draws like AlphaBlend. The masks' textures are kept.
  gl.Forget();
  drawer.AlignedTextOut(font, YRect{0, 0, 99, 19}, YString("ab c"), 0, 0xFF20FF20u, kPaintOverlay);
  EXPECT_TRUE(gl.texImages.empty());
  EXPECT_EQ(gl.Named("BlendFunc")[0].args, (std::vector<double>{double(gl::kSrcAlpha), double(gl::kOneMinusSrcAlpha)}));
}

using OpenGLLines = RecordedDrawerTest;

// Successive LineTo and LineToF calls collect points into one open strip, and LineToF without
// arguments closes it. Width and blend mode are set once, from the first pen, because GL does not
// allow them to change between Begin and End. Colour may change there, so each point keeps its own
// pen's colour.
TEST_F(OpenGLLines, LineToRunIsOneStripWithTheFirstCallsWidthAndMode) {
  StartFrame();
  drawer.LineTo(YPoint{1, 1}, YPen{0xFF0000FFu, 3, kPaintAdd});
  drawer.LineTo(YPoint{10, 1}, YPen{0xFF00FF00u, 1, kPaintCopy});
  drawer.LineToF(YPointF{10.5, 9.5}, YPen{0xFFFF0000u, 5, kPaintCopy});
  drawer.LineToF();
  ASSERT_EQ(gl.primitives.size(), 1u);
  const auto& strip = gl.primitives[0];
  EXPECT_EQ(strip.mode, gl::kLineStrip);
  ASSERT_EQ(strip.vertices.size(), 3u);
  ASSERT_EQ(gl.Count("LineWidth"), 1);
  EXPECT_EQ(gl.Named("LineWidth")[0].args[0], 3);
  ASSERT_EQ(gl.Count("BlendFunc"), 1);
  EXPECT_EQ(gl.Named("BlendFunc")[0].args, (std::vector<double>{double(gl::kSrcAlpha), double(gl::kOne)}));
  EXPECT_EQ(strip.vertices[1].color, 0xFF00FF00u);
  EXPECT_EQ(strip.vertices[2].color, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(strip.vertices[2].x, 10.5f);
  // Ending a run that is not open does nothing.
  drawer.LineToF();
  EXPECT_EQ(gl.Count("End"), 1);
}

// Left 10 and right 2 are swapped, as are top 8 and bottom 4, before drawing. The fill then
// reaches half a pixel beyond the outer pixel centres, 1.5 to 10.5, while the outline runs through
// the centres themselves, starting at (2, 4).
TEST_F(OpenGLLines, RectanglesAreNormalisedAndCoverWholePixels) {
  StartFrame();
  drawer.FillRectangle(YRect{10, 8, 2, 4}, 0xFFFFFFFFu, kPaintCopy);
  drawer.Rectangle(YRect{10, 8, 2, 4}, 0xFFFFFFFFu, kPaintCopy);
  ASSERT_EQ(gl.primitives.size(), 2u);
  const Bounds fill = BoundsOf(gl.primitives[0].vertices);
  EXPECT_EQ(fill.left, 1.5f);
  EXPECT_EQ(fill.top, 3.5f);
  EXPECT_EQ(fill.right, 10.5f);
  EXPECT_EQ(fill.bottom, 8.5f);
  EXPECT_EQ(gl.primitives[1].mode, gl::kLineLoop);
  EXPECT_EQ(gl.primitives[1].vertices[0].x, 2);
  EXPECT_EQ(gl.primitives[1].vertices[0].y, 4);
}

// The direction argument picks the axis: 1 runs from left to right, 0 from top to bottom. Vertices
// go round from the top left by way of the top right, so vertices 0 and 3 share the left side, and
// 0 and 1 the top.
TEST_F(OpenGLLines, GradientRunsAcrossOrDown) {
  StartFrame();
  const std::uint32_t first = 0xFF0000FFu, second = 0xFFFF0000u;
  const std::uint32_t firstGL = 0xFFFF0000u, secondGL = 0xFF0000FFu;  // red, green, blue, alpha bytes
  drawer.FillRectangleGradient(YRect{0, 0, 9, 9}, first, second, 1, kPaintAlphaBlend);
  drawer.FillRectangleGradient(YRect{0, 0, 9, 9}, first, second, 0, kPaintAlphaBlend);
  // Left is greater than right here. Unlike FillRectangle, the gradient does not swap the sides
  // but draws nothing, hence two primitives from three calls.
  drawer.FillRectangleGradient(YRect{9, 0, 0, 9}, first, second, 0, kPaintAlphaBlend);
  ASSERT_EQ(gl.primitives.size(), 2u);
  const auto& across = gl.primitives[0].vertices;
  EXPECT_EQ(across[0].color, firstGL);
  EXPECT_EQ(across[1].color, secondGL);
  EXPECT_EQ(across[2].color, secondGL);
  EXPECT_EQ(across[3].color, firstGL);
  const auto& down = gl.primitives[1].vertices;
  EXPECT_EQ(down[1].color, firstGL);
  EXPECT_EQ(down[3].color, secondGL);
}

// A corner moves by half the sum of the two unit vectors that run along its sides towards it. At
// (0, 0) these are (-1, 0) and (0, -1), giving (-0.5, -0.5). At (10, 0) they are (1, 0) and (0.71,
// -0.71), giving about (0.85, -0.35).
TEST_F(OpenGLLines, TriangleCornersMoveHalfAPixelOutwards) {
  StartFrame();
  drawer.FillTriangle(YPoint{0, 0}, YPoint{10, 0}, YPoint{0, 10}, 0xFFFFFFFFu, kPaintAlphaBlend);
  ASSERT_EQ(gl.primitives.size(), 1u);
  const auto& v = gl.primitives[0].vertices;
  EXPECT_FLOAT_EQ(v[0].x, -0.5f);
  EXPECT_FLOAT_EQ(v[0].y, -0.5f);
  EXPECT_NEAR(v[1].x, 10 + 0.5 * (1 + std::sqrt(0.5)), 1e-5);
  EXPECT_NEAR(v[1].y, -0.5 * std::sqrt(0.5), 1e-5);
}

// Lines need two points and polygons three; shorter input is ignored without an error.
TEST_F(OpenGLLines, PointMinimumsFollowTheSoftwareDrawer) {
  StartFrame();
  const YPoint two[] = {{0, 0}, {5, 5}};
  const YPointF twoF[] = {{0, 0}, {5, 5}};
  const YPoint three[] = {{0, 0}, {5, 0}, {0, 5}};
  const YPoint one[] = {{1, 1}};
  drawer.PolyLine(two, YPen{}, YPoint{});
  drawer.PolyLineF(twoF, YPen{}, YPoint{});
  drawer.PaintHorizontalPolyLine(twoF, YPen{0xFFFFFFFFu, 3, kPaintAlphaBlend}, YPoint{});
  drawer.FillPolygon(three, 0xFFFFFFFFu, kPaintAlphaBlend, YPoint{});
  drawer.PolyLine(one, YPen{}, YPoint{});
  drawer.FillPolygon(two, 0xFFFFFFFFu, kPaintAlphaBlend, YPoint{});
  // One strip from each of the first two calls, three from the wide horizontal line, and one
  // polygon. The two calls with too few points add none.
  ASSERT_EQ(gl.primitives.size(), 6u);
  EXPECT_EQ(gl.primitives[0].mode, gl::kLineStrip);
  EXPECT_EQ(gl.primitives[1].mode, gl::kLineStrip);
  EXPECT_EQ(gl.primitives[2].mode, gl::kTriangleStrip);
  EXPECT_EQ(gl.primitives[5].mode, gl::kPolygon);
  EXPECT_EQ(gl.primitives[5].vertices.size(), 3u);
}

// A wide line is drawn as three triangle strips, two fringes and then the core, so that its edges
// fade out smoothly. Only the fringes carry a colour array, since their alpha varies from vertex
// to vertex; the core has one colour.
TEST_F(OpenGLLines, WidePolylineHasACoreAndFadingFringes) {
  StartFrame();
  const YPointF points[] = {{0, 10}, {10, 10}, {20, 10}};
  drawer.PolyLineF(points, YPen{0xFF102030u, 3, kPaintAlphaBlend}, YPoint{5, 0});
  const auto strips = Primitives(gl::kTriangleStrip);
  ASSERT_EQ(strips.size(), 3u);
  // Each strip holds two vertices per point, so vertex 2 * i belongs to point i. Later indices
  // rely on this: vertex 4 is the third point, at 20 + 5 = 25 after the offset.
  for (const auto& strip : strips) ASSERT_EQ(strip.vertices.size(), 6u);
  // The fringes: outer edge 2 pixels from the centre line at alpha 0, inner edge at full alpha.
  EXPECT_TRUE(strips[0].withColorArray);
  EXPECT_FLOAT_EQ(strips[0].vertices[0].y, 12);
  EXPECT_EQ(AlphaOf(strips[0].vertices[0]), 0u);
  EXPECT_FLOAT_EQ(strips[0].vertices[1].y, 11);
  EXPECT_EQ(AlphaOf(strips[0].vertices[1]), 255u);
  EXPECT_FLOAT_EQ(strips[1].vertices[0].y, 8);
  // The core: 1 pixel to each side, in the pen's colour.
  EXPECT_FALSE(strips[2].withColorArray);
  EXPECT_FLOAT_EQ(strips[2].vertices[0].y, 11);
  EXPECT_FLOAT_EQ(strips[2].vertices[1].y, 9);
  EXPECT_FLOAT_EQ(strips[2].vertices[4].x, 25);
  EXPECT_EQ(strips[2].vertices[0].color, 0xFF302010u);
}

TEST_F(OpenGLLines, PolylineCornersJoinAlongTheBisectorAndReversalsKeepTheirNormal) {
  StartFrame();
  struct Case {
    std::vector<YPointF> points;
    float x, y;  // the core's first edge at the middle point
  };
  const float diagonal = float(std::sqrt(0.5));
  // In the right-angled corner, the segment normals (0, 1) and (-1, 0) add up to a bisector that
  // is scaled back to length 1, so the edge lies at (10 - 0.71, 0.71). On the reversal the normals
  // (0, 1) and (0, -1) cancel out and leave no direction to scale, so the first segment's normal
  // is kept, giving (10, 1).
  const Case cases[] = {
      {{{0, 0}, {10, 0}, {10, 10}}, 10 - diagonal, diagonal},
      {{{0, 0}, {10, 0}, {0, 0}}, 10, 1},
  };
  for (const Case& c : cases) {
    gl.Forget();
    drawer.PolyLineF(c.points, YPen{0xFFFFFFFFu, 3, kPaintAlphaBlend}, YPoint{});
    const auto strips = Primitives(gl::kTriangleStrip);
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_NEAR(strips[2].vertices[2].x, c.x, 1e-5);
    EXPECT_NEAR(strips[2].vertices[2].y, c.y, 1e-5);
  }
}

// Here the width is measured straight up and down. Each column spans from the smallest to the
// largest y among its point and the neighbouring points, plus 1 pixel at either end for a width of
// 3. Without that span, the jump from 10 to 20 would come out thin.
TEST_F(OpenGLLines, HorizontalPolylineWidensSteepColumns) {
  StartFrame();
  const YPointF points[] = {{0, 10}, {1, 10}, {2, 20}, {3, 20}};
  drawer.PaintHorizontalPolyLine(points, YPen{0xFFFFFFFFu, 3, kPaintAlphaBlend}, YPoint{});
  const auto strips = Primitives(gl::kTriangleStrip);
  ASSERT_EQ(strips.size(), 3u);
  const auto& core = strips[2].vertices;
  ASSERT_EQ(core.size(), 8u);
  // Point 1 has neighbours at 10 and 20, so it spans 9 to 21; point 3 sees only 20 and spans 19 to
  // 21.
  const float tops[] = {9, 9, 9, 19};
  const float bottoms[] = {11, 21, 21, 21};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(core[2 * i].y, tops[i]) << i;
    EXPECT_FLOAT_EQ(core[2 * i + 1].y, bottoms[i]) << i;
  }
  // A width of 1 is a plain polyline.
  gl.Forget();
  drawer.PaintHorizontalPolyLine(points, YPen{0xFFFFFFFFu, 1, kPaintAlphaBlend}, YPoint{});
  ASSERT_EQ(gl.primitives.size(), 1u);
  EXPECT_EQ(gl.primitives[0].mode, gl::kLineStrip);
}

TEST_F(OpenGLLines, GraphsAreStripsDownToTheBase) {
  StartFrame();
  YAlignedArray<YPointF, 32> points;
  for (std::int32_t i = 0; i < 4; ++i) points.Append(YPointF{double(i), 5.0 + i});
  const FixedColorSource gradient(0xFF0000FFu, 0x800000FFu);
  // The offset moves the curve and the base alike: the first point (0, 5) lands on (1, 7) and base
  // 40 becomes 42.
  drawer.PaintHorizontalGraph(points, 40, gradient, kPaintAlphaBlend, YPoint{1, 2});
  YAlignedArray<YPointF, 32> lower;
  for (std::int32_t i = 0; i < 4; ++i) lower.Append(YPointF{double(i), 30.0});
  drawer.PaintHorizontalIntervalGraph(points, lower, 0xFFFFFFFFu, kPaintAlphaBlend, YPoint{});
  ASSERT_EQ(gl.primitives.size(), 2u);
  const auto& graph = gl.primitives[0].vertices;
  ASSERT_EQ(graph.size(), 8u);
  EXPECT_FLOAT_EQ(graph[0].x, 1);
  EXPECT_FLOAT_EQ(graph[0].y, 7);
  EXPECT_FLOAT_EQ(graph[1].y, 42);
  EXPECT_EQ(AlphaOf(graph[0]), 255u);
  // A source of two colours leaves the base line in the base colour.
  EXPECT_EQ(AlphaOf(graph[1]), 0x80u);
  // The offset must not leak into the caller's array as extra points; the count is still 4.
  EXPECT_EQ(points.GetCount(), 4);
  const auto& band = gl.primitives[1].vertices;
  ASSERT_EQ(band.size(), 8u);
  // In the interval graph the second array's point comes first in each pair, whereas the plain
  // graph begins with the curve.
  EXPECT_FLOAT_EQ(band[0].y, 30);
  EXPECT_FLOAT_EQ(band[1].y, 5);
}

using OpenGLRoundShapes = RecordedDrawerTest;

// Up to radius 64 the corners are textured quads cut from one disc mask whose side is twice the
// radius; beyond that the shape becomes a single triangle strip.
TEST_F(OpenGLRoundShapes, FilledRoundRectangleUsesMaskCornersUpToRadius64) {
  struct Case {
    YRect rect;
    std::int32_t radius;
    std::int32_t maskSide;  // 0: geometry
    std::size_t stripVertices;
  };
  // The 10 x 10 rectangle cannot hold a radius of 20. It is reduced to 4, giving a mask of side 8,
  // so that two corners fit along a side. Radii 64 and 65 lie on either side of the switch.
  const Case cases[] = {
      {{0, 0, 9, 9}, 20, 8, 0},
      {{0, 0, 299, 299}, 64, 128, 0},
      {{0, 0, 299, 299}, 65, 0, 264},
  };
  for (const Case& c : cases) {
    // Each case has a frame of its own. The counts of one upload and seven quads hold per case, so
    // they depend on the recording starting empty again.
    StartFrame(400, 400);
    drawer.FillRoundRectangle(c.rect, c.radius, 0xFFFFFFFFu, kPaintAlphaBlend);
    if (c.maskSide == 0) {
      const auto strips = Primitives(gl::kTriangleStrip);
      ASSERT_EQ(strips.size(), 1u);
      EXPECT_EQ(strips[0].vertices.size(), c.stripVertices);
      EXPECT_FLOAT_EQ(strips[0].vertices[0].x, -0.5f);
    } else {
      ASSERT_EQ(gl.texImages.size(), 1u);
      EXPECT_EQ(gl.texImages[0].width, c.maskSide);
      EXPECT_EQ(gl.texImages[0].internalFormat, int(gl::kAlpha));
      const auto quads = Primitives(gl::kQuads);
      ASSERT_EQ(quads.size(), 7u);
      const std::int32_t r = c.maskSide / 2;
      EXPECT_EQ(BoundsOf(quads[0].vertices).right, r - 0.5f);
      // The second corner is the disc's lower left quarter.
      EXPECT_FLOAT_EQ(quads[1].vertices[0].t, 0.5f);
    }
    drawer.EndFrame(0);
  }
}

// A disc of radius 64 is 129 pixels wide because the centre pixel counts too. Its mask is padded
// to 256, so the quad stops at 129/256, and its left edge is 100 - 64 - 0.5 = 35.5.
TEST_F(OpenGLRoundShapes, FilledCircleMaskUpToRadius64AndRimmedPolygonAbove) {
  StartFrame(400, 400);
  drawer.FillCircle(YPoint{100, 100}, 64, 0xFFFFFFFFu, kPaintAlphaBlend);
  ASSERT_EQ(gl.texImages.size(), 1u);
  EXPECT_EQ(gl.texImages[0].width, 256);
  auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].vertices[2].s, 129.0f / 256);
  EXPECT_EQ(BoundsOf(quads[0].vertices).left, 35.5f);
  // The mask is kept: the same radius again uploads nothing.
  drawer.FillCircle(YPoint{200, 200}, 64, 0xFFFFFFFFu, kPaintAlphaBlend);
  EXPECT_EQ(gl.texImages.size(), 1u);
  gl.Forget();
  drawer.FillCircle(YPoint{200, 200}, 65, 0xFF00FF00u, kPaintAlphaBlend);
  const auto polygons = Primitives(gl::kPolygon);
  const auto strips = Primitives(gl::kTriangleStrip);
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(polygons[0].vertices.size(), 264u);
  // The polygon's 264 points are 4 quarters of 65 + 1. The rim strip pairs an inner and an outer
  // vertex for each of them and one more pair to close: 2 * 265 = 530. Alpha falls from 255 at
  // radius 64.5 to 0 at 65.5, which smooths the edge.
  EXPECT_EQ(strips[0].vertices.size(), 530u);
  EXPECT_EQ(AlphaOf(strips[0].vertices[0]), 255u);
  EXPECT_EQ(AlphaOf(strips[0].vertices[1]), 0u);
  EXPECT_NEAR(strips[0].vertices[1].y, 200 - 65.5, 1e-4);
  EXPECT_NEAR(strips[0].vertices[0].y, 200 - 64.5, 1e-4);
}

// The loop starts at the top and goes round by way of the right side, with radius + 1 points per
// quarter: 16 for radius 3, so vertex 4 opens the second quarter. A circle of radius 0 becomes a
// single point, and a rounded rectangle of radius 0 has just its four corners.
TEST_F(OpenGLRoundShapes, OutlinesAreLoopsThroughQuarterArcs) {
  StartFrame();
  drawer.Circle(YPoint{20, 20}, 3, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.Circle(YPoint{20, 20}, 0, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.RoundRectangle(YRect{0, 0, 40, 30}, 5, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.RoundRectangle(YRect{0, 0, 40, 30}, 0, 0xFFFFFFFFu, kPaintAlphaBlend);
  ASSERT_EQ(gl.primitives.size(), 4u);
  EXPECT_EQ(gl.primitives[0].mode, gl::kLineLoop);
  ASSERT_EQ(gl.primitives[0].vertices.size(), 16u);
  EXPECT_FLOAT_EQ(gl.primitives[0].vertices[0].y, 17);
  EXPECT_FLOAT_EQ(gl.primitives[0].vertices[4].x, 23);
  for (const auto& v : gl.primitives[0].vertices) EXPECT_NEAR(std::hypot(v.x - 20, v.y - 20), 3, 1e-4);
  EXPECT_EQ(gl.primitives[1].mode, gl::kPoints);
  EXPECT_EQ(gl.primitives[2].vertices.size(), 4u * 5 + 8);
  EXPECT_EQ(gl.primitives[3].vertices.size(), 4u);
}

// A radius of 8 in a 16 x 16 rectangle leaves no straight sides, so the shape is a disc. Mirrored
// columns may differ by 1 to allow for rounding.
TEST(RoundRectangleMask, DiscIsSymmetricSolidInsideAndClipped) {
  YAlphaMask mask;
  mask.SetSize(YSize{16, 16});
  mask.Fill(0);
  FillRoundRectangleMask(mask, YRect{0, 0, 15, 15}, 8, 255);
  const std::uint8_t* plane = mask.GetCoverage();
  auto at = [&](std::int32_t x, std::int32_t y) { return plane[y * 16 + x]; };
  EXPECT_EQ(at(8, 8), 255);
  EXPECT_EQ(at(0, 8), at(15, 8));
  EXPECT_LT(at(0, 0), 64);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_NEAR(at(x, y), at(15 - x, y), 1) << x << "," << y;
  // Nothing is written outside the clip rectangle.
  YAlphaMask clipped;
  clipped.SetSize(YSize{16, 16});
  // A background other than 0 shows the difference between a pixel left alone and one written with
  // zero coverage.
  clipped.Fill(7);
  clipped.SetClipRect(YRect{0, 0, 7, 15});
  FillRoundRectangleMask(clipped, YRect{0, 0, 15, 15}, 8, 255);
  EXPECT_EQ(clipped.GetCoverage()[8 * 16 + 12], 7);
  EXPECT_EQ(clipped.GetCoverage()[8 * 16 + 4], 255);
}
