#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"

namespace gl = platform::gl;
using platform::GL;

bool YDrawerOpenGL::PaintsMasksInSoftware(std::int32_t mode) const {
  // Copy writes the colour and coverage as they are: GL does the same.
  return exactInSoftware && mode != kPaintCopy && !scaled;
}

YDrawer* YDrawerOpenGL::BeginSoftwarePatch(const YRect& area, YRect& patchArea) {
  const YRect target{0, 0, logicalWidth - 1, logicalHeight - 1};
  const YRect drawn{std::max({area.left, clip.left, target.left}), std::max({area.top, clip.top, target.top}),
                    std::min({area.right, clip.right, target.right}),
                    std::min({area.bottom, clip.bottom, target.bottom})};
  if (drawn.IsEmpty() || scaled) return nullptr;
  // The patch's corner lies on even coordinates: the software drawer rounds halves to even, and
  // what it draws moved by an even amount rounds as it does on the whole target.
  patchArea = YRect{drawn.left & ~1, drawn.top & ~1, drawn.right, drawn.bottom};
  const std::int32_t width = patchArea.right - patchArea.left + 1;
  const std::int32_t height = patchArea.bottom - patchArea.top + 1;
  // Grown only, so that a steady frame takes no memory.
  if (patch.GetWidth() < width || patch.GetHeight() < height)
    patch.SetSize(YSize{std::max(width, patch.GetWidth()), std::max(height, patch.GetHeight())});
  if (patch.GetPixels() == nullptr) return nullptr;
  if (patchSoftware == nullptr) patchSoftware = std::make_unique<YDrawerToYBitmap>(nullptr, nullptr, &patch);
  const platform::GLFunctions& f = GL();
  const std::int32_t targetHeight = framebuffer != 0 ? logicalHeight : pixelHeight;
  f.ReadBuffer(framebuffer != 0 ? gl::kColorAttachment0 : gl::kBack);
  f.PixelStorei(gl::kPackAlignment, 1);
  f.PixelStorei(gl::kPackRowLength, patch.GetWidth());
  {
    const YBitmapWriter write(patch);
    std::uint32_t* pixels = write.Pixels();
    f.ReadPixels(patchArea.left, targetHeight - 1 - patchArea.bottom, width, height, gl::kBGRA, gl::kUnsignedByte,
                 pixels);
    // GL's rows run bottom-up.
    const std::size_t stride = static_cast<std::size_t>(patch.GetWidth());
    for (std::int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels + top * stride, pixels + top * stride + width, pixels + bottom * stride);
  }
  f.PixelStorei(gl::kPackRowLength, 0);
  patchSoftware->SetClipRect(
      YRect{drawn.left - patchArea.left, drawn.top - patchArea.top, width - 1, height - 1});
  return patchSoftware.get();
}

void YDrawerOpenGL::EndSoftwarePatch(const YRect& patchArea) {
  const platform::GLFunctions& f = GL();
  const std::int32_t width = patchArea.right - patchArea.left + 1;
  const std::int32_t height = patchArea.bottom - patchArea.top + 1;
  if (patchTexture == 0) f.GenTextures(1, &patchTexture);
  f.BindTexture(gl::kTexture2D, patchTexture);
  if (patchTextureWidth != patch.GetWidth() || patchTextureHeight != patch.GetHeight()) {
    patchTextureWidth = patch.GetWidth();
    patchTextureHeight = patch.GetHeight();
    f.TexImage2D(gl::kTexture2D, 0, int(gl::kRGBA), patchTextureWidth, patchTextureHeight, 0, gl::kBGRA,
                 gl::kUnsignedByte, nullptr);
    f.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, int(gl::kNearest));
    f.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, int(gl::kNearest));
  }
  f.PixelStorei(gl::kUnpackRowLength, patch.GetWidth());
  f.TexSubImage2D(gl::kTexture2D, 0, 0, 0, width, height, gl::kBGRA, gl::kUnsignedByte, patch.GetPixels());
  f.PixelStorei(gl::kUnpackRowLength, 0);
  ApplyScissor();
  SetBlendMode(kPaintCopy);
  f.Color4ub(255, 255, 255, 255);
  const float u = float(width) / float(patchTextureWidth);
  const float v = float(height) / float(patchTextureHeight);
  // Pixel edges: the model-view's half-pixel shift is taken back.
  const float left = float(patchArea.left) - 0.5f, top = float(patchArea.top) - 0.5f;
  const float right = left + float(width), bottom = top + float(height);
  f.Begin(gl::kQuads);
  f.TexCoord2f(0, 0);
  f.Vertex2f(left, top);
  f.TexCoord2f(u, 0);
  f.Vertex2f(right, top);
  f.TexCoord2f(u, v);
  f.Vertex2f(right, bottom);
  f.TexCoord2f(0, v);
  f.Vertex2f(left, bottom);
  f.End();
  f.BindTexture(gl::kTexture2D, 0);
}
