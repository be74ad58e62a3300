/*
 * Draws bitmaps, alpha masks and text as textured OpenGL quads and fans. The blits offer the work
 * to the software drawer through PaintedInSoftware and return when it took it; otherwise they set
 * the colour, fetch a texture from YOpenGLTexture::Get and pass it to PaintGLTexture. RotatedBlt
 * and StretchBltArc bind through BindSourceTexture instead and emit their own vertices. Rectangles
 * include their right and bottom pixels and whole coordinates are pixel centres, hence the half
 * pixels added to the edges. AlignedTextOut lays text out into glyph masks, which go to AlphaMask
 * of this class or of the software drawer.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/drawing/opengl/YOpenGLTexture.h"

namespace gl = platform::gl;
using platform::GL;

namespace {

// White with the opacity as alpha: the texels come through as they are, faded.
std::uint32_t OpacityColor(std::uint32_t opacity) { return 0x00FFFFFFu | ((opacity & 0xFFu) << 24); }

YRectF ToRectF(const YRect& rect) {
  return YRectF{double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
}

struct TextureSpan {
  float s0, t0, s1, t1;
};

// One texel is the scale divided by the content size, with at least 1 so that an empty texture
// does not divide by zero. With a scale of 0.5 and a content width of 100 a texel is 0.005, so
// columns 10 to 19 give 0.05 to 0.1: the 1 added covers the last column in full.
TextureSpan SpanOf(const YOpenGLTexture& texture, const YRect& source) {
  const double u = texture.GetScaleU() / std::max(texture.GetContentWidth(), 1);
  const double v = texture.GetScaleV() / std::max(texture.GetContentHeight(), 1);
  return TextureSpan{float(source.left * u), float(source.top * v), float((double(source.right) + 1) * u),
                     float((double(source.bottom) + 1) * v)};
}

// The part of a blit's destination whose source stays inside an image of that size, the source
// origin moved to match. Empty when nothing of the image is left.
YRect ClampToImage(const YRect& rect, std::int32_t width, std::int32_t height, YPoint& origin) {
  // 64 bits keep the sums from overflowing. A negative origin moves the destination instead:
  // columns 0 to 99 from x = -10 of an image 50 wide become left 10 and x 0, and right is min(99,
  // 10 + 50 - 1 - 0) = 59.
  std::int64_t left = rect.left, top = rect.top;
  std::int64_t x = origin.x, y = origin.y;
  if (x < 0) {
    left -= x;
    x = 0;
  }
  if (y < 0) {
    top -= y;
    y = 0;
  }
  const std::int64_t right = std::min<std::int64_t>(rect.right, left + width - 1 - x);
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, top + height - 1 - y);
  origin = YPoint{std::int32_t(x), std::int32_t(y)};
  if (right < left || bottom < top || left > 2147483647 || top > 2147483647) return YRect{};
  return YRect{std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)};
}

// Where the ray of an arc angle meets the border of the rectangle, in fractions of it (fx across,
// fy down), and the half-pixel push outwards of that edge. The angle runs clockwise on the screen
// from straight down.
struct BorderPoint {
  double fx, fy, pushX, pushY;
};

// Eighths of a turn in radians, 0 to 7. Angles are clamped, not wrapped: pi / 2 gives 2, a full
// turn would give 8 and becomes 7, and a negative angle gives 0.
std::int32_t OctantOf(double angle) {
  return std::clamp(static_cast<std::int32_t>(std::floor(angle * 4 / std::numbers::pi)), 0, 7);
}

// The smaller of sine and cosine is divided by the larger, which gives the position along the edge
// the ray hits; the octant then picks that edge. For pi / 2 the sine is 1 and the cosine 0, octant
// 2, so the point is fx 0, fy 0.5: the middle of the left edge.
BorderPoint BorderPointOf(double angle) {
  double sn = std::sin(angle);
  double cs = std::cos(angle);
  auto sign = [](double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); };
  // Near a diagonal both become exactly 1 or -1, so the fractions name the same corner whichever
  // of the two octants beside it rounding picks.
  if (std::fabs(std::fabs(sn) - std::fabs(cs)) < 1e-8) {
    // The ray meets a corner.
    sn = sign(sn);
    cs = sign(cs);
  } else if (std::fabs(sn) < std::fabs(cs)) {
    sn = sn / std::max(std::fabs(cs), 1e-10);
  } else {
    cs = cs / std::max(std::fabs(sn), 1e-10);
  }
  switch (OctantOf(angle)) {
    case 0:
    case 7:
      return {0.5 - 0.5 * sn, 1, 0.5, 0.5};
    case 1:
    case 2:
      return {0, 0.5 + 0.5 * cs, -0.5, 0.5};
    case 3:
    case 4:
      return {0.5 - 0.5 * sn, 0, -0.5, -0.5};
    default:
      return {1, 0.5 + 0.5 * cs, 0.5, -0.5};
  }
}

// The corners and edge middles between the octants, clockwise from the bottom-left corner.
constexpr BorderPoint kOctantBoundaries[8] = {
    {0, 1, -0.5, 0.5}, {0, 0.5, -0.5, 0}, {0, 0, -0.5, -0.5}, {0.5, 0, 0, -0.5},
    {1, 0, 0.5, -0.5}, {1, 0.5, 0.5, 0},  {1, 1, 0.5, 0.5},   {0.5, 1, 0, 0.5},
};

// The pixels a rectangle of fractional corners may touch.
YRect OuterPixels(const YRectF& rect) {
  // Clamped first, since converting a double outside the integer range is undefined; the limit
  // also leaves room for the extra pixel on each side.
  auto whole = [](double value) { return std::int32_t(std::clamp(value, -1e9, 1e9)); };
  return YRect{whole(std::floor(rect.left)) - 1, whole(std::floor(rect.top)) - 1, whole(std::ceil(rect.right)) + 1,
               whole(std::ceil(rect.bottom)) + 1};
}

}  // namespace

// Filters belong to the texture object, so they are set at each bind and no earlier draw's choice
// remains. Nearest needs both the caller's wish and the texture's flag; shrinking is linear in
// either case. The texture stays bound for the caller.
void YDrawerOpenGL::BindTextureForDrawing(const YOpenGLTexture& texture, bool magnifyNearest) {
  const platform::GLFunctions& f = GL();
  f.BindTexture(gl::kTexture2D, texture.GetName());
  const bool nearest = magnifyNearest && (texture.GetFlags() & YOpenGLTexture::kNearest) != 0;
  f.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, int(nearest ? gl::kNearest : gl::kLinear));
  f.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, int(gl::kLinear));
}

// The caller passes a copy of its rectangle, since Get receives it too, and takes the texture span
// from it afterwards. Null means there is nothing to draw. Otherwise the texture stays bound and
// the caller unbinds it after its vertices.
const YOpenGLTexture* YDrawerOpenGL::BindSourceTexture(const YBitmap& source, YRect& sourceRect,
                                                       std::uint32_t opacity, std::int32_t mode) {
  if (!CanDraw()) return nullptr;
  SetColor(OpacityColor(opacity));
  const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YBitmap&>(source), sourceRect, false);
  if (texture == nullptr) return nullptr;
  ApplyScissor();
  SetBlendMode(mode);
  BindTextureForDrawing(*texture, false);
  return texture;
}

void YDrawerOpenGL::PaintGLTexture(const YRect& destination, const YRect& source, const YOpenGLTexture* texture,
                                   std::int32_t mode) {
  PaintGLTexture(ToRectF(destination), source, texture, mode);
}

// The quad takes the current colour, so SetColor has to come before this call. A null texture
// draws nothing, which lets callers pass the result of Get unchecked.
void YDrawerOpenGL::PaintGLTexture(const YRectF& destination, const YRect& source, const YOpenGLTexture* texture,
                                   std::int32_t mode) {
  if (texture == nullptr) return;
  Guarded("YDrawerOpenGL::PaintGLTexture", [&] {
    if (!CanDraw()) return;
    const platform::GLFunctions& f = GL();
    ApplyScissor();
    SetBlendMode(mode);
    // Nearest sampling is considered only when the picture grows both ways: 10 x 10 drawn at 20 x
    // 10 stays linear.
    const bool grows = destination.right - destination.left > source.right - source.left &&
                       destination.bottom - destination.top > source.bottom - source.top;
    BindTextureForDrawing(*texture, grows);
    const TextureSpan span = SpanOf(*texture, source);
    // Columns 10 to 19 become 9.5 to 19.5, ten pixels wide.
    const float left = float(destination.left - 0.5), top = float(destination.top - 0.5);
    const float right = float(destination.right + 0.5), bottom = float(destination.bottom + 0.5);
    f.Begin(gl::kQuads);
    f.TexCoord2f(span.s0, span.t0);
    f.Vertex2f(left, top);
    f.TexCoord2f(span.s1, span.t0);
    f.Vertex2f(right, top);
    f.TexCoord2f(span.s1, span.t1);
    f.Vertex2f(right, bottom);
    f.TexCoord2f(span.s0, span.t1);
    f.Vertex2f(left, bottom);
    f.End();
    // Unbound again so that shapes drawn without a texture do not sample this one.
    f.BindTexture(gl::kTexture2D, 0);
  });
}

void YDrawerOpenGL::PatBlt(const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,
                           std::int32_t mode) {
  Guarded("YDrawerOpenGL::PatBlt", [&] {
    if (!CanDraw()) return;
    if (rect.IsEmpty()) return;
    if (PaintedInSoftware(rect, [&](YDrawer& software) { software.PatBlt(rect, pattern, source, opacity, mode); }))
      return;
    // Get is asked for a repeating texture of the tile. The source rectangle below has the
    // destination's size, so its texels run past the tile and wrap: 100 columns over a tile of 8
    // show it 12.5 times, starting whole at the destination's left edge.
    YRect tile = source;
    const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YBitmap&>(pattern), tile, true);
    SetColor(OpacityColor(opacity));
    PaintGLTexture(rect, YRect{0, 0, rect.right - rect.left, rect.bottom - rect.top}, texture, mode);
  });
}

void YDrawerOpenGL::BitBlt(const YRect& rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
                           std::int32_t mode) {
  Guarded("YDrawerOpenGL::BitBlt", [&] {
    if (!CanDraw()) return;
    YPoint origin = sourceOrigin;
    const YRect target = ClampToImage(rect, source.GetWidth(), source.GetHeight(), origin);
    if (target.IsEmpty()) return;
    if (PaintedInSoftware(rect, [&](YDrawer& software) { software.BitBlt(rect, source, sourceOrigin, opacity, mode); }))
      return;
    YRect from{origin.x, origin.y, origin.x + target.right - target.left, origin.y + target.bottom - target.top};
    const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YBitmap&>(source), from, false);
    SetColor(OpacityColor(opacity));
    PaintGLTexture(target, from, texture, mode);
  });
}

void YDrawerOpenGL::AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                              std::int32_t mode) {
  Guarded("YDrawerOpenGL::AlphaMask", [&] {
    if (!CanDraw()) return;
    // This branch returns even when no patch could be started, so such a mask is not drawn by GL
    // as well. EndSoftwarePatch belongs only to a patch that was started.
    if (PaintsMasksInSoftware()) {
      if (YDrawer* software = BeginSoftwarePatch(rect)) {
        software->AlphaMask(rect, mask, maskOrigin, color, mode);
        EndSoftwarePatch();
      }
      return;
    }
    // A mask wholly outside the clip is dropped before a texture is fetched for it. The edges are
    // inclusive, so sharing a single column or row still counts as an overlap.
    if (std::min(rect.right, clip.right) < std::max(rect.left, clip.left) ||
        std::min(rect.bottom, clip.bottom) < std::max(rect.top, clip.top))
      return;
    YPoint origin = maskOrigin;
    const YRect target = ClampToImage(rect, mask.GetWidth(), mask.GetHeight(), origin);
    if (target.IsEmpty()) return;
    SetColor(color);
    const YRect from{origin.x, origin.y, origin.x + target.right - target.left, origin.y + target.bottom - target.top};
    const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YAlphaMask&>(mask));
    PaintGLTexture(target, from, texture, mode);
  });
}

void YDrawerOpenGL::StretchBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                               std::uint32_t opacity, std::int32_t mode) {
  // Asked here with the exact rectangle; the overload for doubles would hand over the wider one of
  // OuterPixels.
  if (!rect.IsEmpty() && !sourceRect.IsEmpty() &&
      PaintedInSoftware(rect, [&](YDrawer& software) { software.StretchBlt(rect, source, sourceRect, opacity, mode); }))
    return;
  YDrawerOpenGL::StretchBlt(ToRectF(rect), source, sourceRect, opacity, mode);
}

void YDrawerOpenGL::StretchBlt(const YRectF& rect, const YBitmap& source, const YRect& sourceRect,
                               std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerOpenGL::StretchBlt", [&] {
    if (!CanDraw()) return;
    // Written as a negated comparison so that NaN edges are refused too.
    if (!(rect.right >= rect.left && rect.bottom >= rect.top) || sourceRect.IsEmpty()) return;
    if (PaintedInSoftware(OuterPixels(rect),
                          [&](YDrawer& software) { software.StretchBlt(rect, source, sourceRect, opacity, mode); }))
      return;
    SetColor(OpacityColor(opacity));
    YRect from = sourceRect;
    const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YBitmap&>(source), from, false);
    PaintGLTexture(rect, from, texture, mode);
  });
}

void YDrawerOpenGL::StretchBltH(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                std::uint32_t opacity, std::int32_t mode) {
  RepeatedBlt(true, rect, source, sourceRect, opacity, mode);
}

void YDrawerOpenGL::StretchBltV(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                std::uint32_t opacity, std::int32_t mode) {
  RepeatedBlt(false, rect, source, sourceRect, opacity, mode);
}

// Stretches along one axis and repeats along the other. Horizontally, a source 20 wide drawn into
// 100 x 30 uses texels 0 to 19 across, enlarged five times, and 0 to 29 down at their own size,
// wrapping after the last source row.
void YDrawerOpenGL::RepeatedBlt(bool horizontal, const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                std::uint32_t opacity, std::int32_t mode) {
  if (PaintedInSoftware(rect, [&](YDrawer& software) {
        if (horizontal) {
          software.StretchBltH(rect, source, sourceRect, opacity, mode);
        } else {
          software.StretchBltV(rect, source, sourceRect, opacity, mode);
        }
      }))
    return;
  // Texels of the repeating texture from its corner: the source's along the stretch, the
  // destination's across it.
  const YRect texels = horizontal ? YRect{0, 0, sourceRect.right - sourceRect.left, rect.bottom - rect.top}
                                  : YRect{0, 0, rect.right - rect.left, sourceRect.bottom - sourceRect.top};
  Guarded(horizontal ? "YDrawerOpenGL::StretchBltH" : "YDrawerOpenGL::StretchBltV", [&] {
    if (!CanDraw()) return;
    if (rect.IsEmpty() || sourceRect.IsEmpty()) return;
    SetColor(OpacityColor(opacity));
    YRect from = sourceRect;
    const YOpenGLTexture* texture = YOpenGLTexture::Get(const_cast<YBitmap&>(source), from, true);
    PaintGLTexture(rect, texels, texture, mode);
  });
}

void YDrawerOpenGL::RotatedBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,
                               std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerOpenGL::RotatedBlt", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.RotatedBlt(rect, source, sourceRect, angle, opacity, mode); })) return;
    YRect from = sourceRect;
    const YOpenGLTexture* texture = BindSourceTexture(source, from, opacity, mode);
    if (texture == nullptr) return;
    const platform::GLFunctions& f = GL();
    const TextureSpan span = SpanOf(*texture, from);
    const double cx = (double(rect.left) + rect.right) * 0.5, cy = (double(rect.top) + rect.bottom) * 0.5;
    const double hw = (double(rect.right) - rect.left + 1) * 0.5, hh = (double(rect.bottom) - rect.top + 1) * 0.5;
    const double s = std::sin(double(angle)), c = std::cos(double(angle));
    // A positive angle turns the picture anticlockwise on the screen.
    auto corner = [&](double dx, double dy) {
      // Offsets are turned about the centre with y growing downwards. At pi / 2 the sine is 1 and
      // the cosine 0, so the top right corner (hw, -hh) lands at (cx - hh, cy - hw), the top left.
      f.Vertex2f(float(cx + dx * c + dy * s), float(cy - dx * s + dy * c));
    };
    f.Begin(gl::kQuads);
    f.TexCoord2f(span.s0, span.t0);
    corner(-hw, -hh);
    f.TexCoord2f(span.s1, span.t0);
    corner(hw, -hh);
    f.TexCoord2f(span.s1, span.t1);
    corner(hw, hh);
    f.TexCoord2f(span.s0, span.t1);
    corner(-hw, hh);
    f.End();
    f.BindTexture(gl::kTexture2D, 0);
  });
}

void YDrawerOpenGL::StretchBltArc(const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                                  double startAngle, double endAngle, std::uint32_t opacity, std::int32_t mode) {
  Guarded("YDrawerOpenGL::StretchBltArc", [&] {
    if (PaintedInSoftware([&](YDrawer& software) { software.StretchBltArc(rect, source, sourceRect, startAngle, endAngle, opacity, mode); })) return;
    const double lo = std::min(startAngle, endAngle), hi = std::max(startAngle, endAngle);
    // A sector without width draws nothing, and the negation refuses NaN as well.
    if (!(std::fabs(hi - lo) >= 1e-10)) return;
    YRect from = sourceRect;
    const YOpenGLTexture* texture = BindSourceTexture(source, from, opacity, mode);
    if (texture == nullptr) return;
    const platform::GLFunctions& f = GL();
    const TextureSpan span = SpanOf(*texture, from);
    const double left = rect.left, top = rect.top;
    const double width = double(rect.right) - rect.left, height = double(rect.bottom) - rect.top;
    auto emit = [&](const BorderPoint& point) {
      // The same fractions address texture and destination, so the arc uncovers the picture in
      // place rather than bending it. The push moves the vertex alone.
      f.TexCoord2f(float(span.s0 + point.fx * (span.s1 - span.s0)), float(span.t0 + point.fy * (span.t1 - span.t0)));
      f.Vertex2f(float(left + point.fx * width + point.pushX), float(top + point.fy * height + point.pushY));
    };
    f.Begin(gl::kTriangleFan);
    f.TexCoord2f((span.s0 + span.s1) / 2, (span.t0 + span.t1) / 2);
    f.Vertex2f(float(left + width * 0.5), float(top + height * 0.5));
    emit(BorderPointOf(lo));
    // Boundary i lies between octants i and i + 1. Going through them follows the rectangle's
    // border instead of cutting its corners: from octant 0 to octant 3 these are the bottom-left
    // corner, the middle of the left edge and the top-left corner.
    for (std::int32_t i = OctantOf(lo); i < OctantOf(hi); ++i) emit(kOctantBoundaries[i]);
    emit(BorderPointOf(hi));
    f.End();
    f.BindTexture(gl::kTexture2D, 0);
  });
}

void YDrawerOpenGL::AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                                   std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerOpenGL::AlignedTextOut", [&] {
    YFont& layoutFont = const_cast<YFont&>(font);
    if (layoutFont.GetFace() == nullptr) return;
    YStringTextSource source(text, &layoutFont);
    YTextLayout layout;
    YTextLayout::Begin(layout, rect, &source, textFlags);
    // The placement must have a mask; each use below tests that first. The mask's size less one
    // gives inclusive edges.
    auto glyphRect = [](const YGlyphPlacement& placement) {
      return YRect{placement.GlyphX, placement.GlyphY, placement.GlyphX + placement.Mask->GetWidth() - 1,
                   placement.GlyphY + placement.Mask->GetHeight() - 1};
    };
    if (CanDraw() && PaintsMasksInSoftware()) {
      // One patch for each batch of glyphs (a whole short text), over all of them: they may reach
      // outside the rectangle.
      YGlyphPlacement placements[YTextLayout::kPlacementBatch];
      while (const std::int32_t count = layout.NextGlyphs(placements, YTextLayout::kPlacementBatch, true)) {
        YRect bounds{0, 0, -1, -1};
        for (std::int32_t i = 0; i < count; ++i) {
          if (placements[i].Mask == nullptr) continue;
          const YRect each = glyphRect(placements[i]);
          bounds = bounds.IsEmpty() ? each
                                    : YRect{std::min(bounds.left, each.left), std::min(bounds.top, each.top),
                                            std::max(bounds.right, each.right), std::max(bounds.bottom, each.bottom)};
        }
        // A batch without masks or without a patch is skipped, and the loop goes on to the next
        // until NextGlyphs returns 0.
        YDrawer* software = bounds.IsEmpty() ? nullptr : BeginSoftwarePatch(bounds);
        if (software == nullptr) continue;
        for (std::int32_t i = 0; i < count; ++i)
          if (placements[i].Mask != nullptr)
            software->AlphaMask(glyphRect(placements[i]), *placements[i].Mask, YPoint{0, 0}, color, mode);
        EndSoftwarePatch();
      }
      return;
    }
    // Each glyph's mask has its own alpha texture, cached with the mask.
    layout.ForEachGlyph([&](const YGlyphPlacement& placement) {
      if (placement.Mask == nullptr) return;
      AlphaMask(glyphRect(placement), *placement.Mask, YPoint{0, 0}, color, mode);
    });
  });
}
