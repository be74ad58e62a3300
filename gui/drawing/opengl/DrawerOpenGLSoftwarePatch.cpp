#include <algorithm>
#include <cstdint>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"

namespace gl = platform::gl;
using platform::GL;

bool YDrawerOpenGL::HoldMirror() {
  const YSize size{logicalWidth, logicalHeight};
  if (mirror.GetWidth() != size.width || mirror.GetHeight() != size.height) {
    mirror.SetSizeToOverwrite(size);
    mirrorHeld = false;
  }
  if (mirror.GetPixels() == nullptr) return false;
  if (mirrorHeld) return true;
  // Read once, when the target holds a picture the mirror does not (the first frame of exact
  // drawing, a frame after GL drew, a target that lost its picture).
  const platform::GLFunctions& f = GL();
  f.ReadBuffer(framebuffer != 0 ? gl::kColorAttachment0 : gl::kBack);
  f.PixelStorei(gl::kPackAlignment, 1);
  {
    const YBitmapWriter write(mirror);
    std::uint32_t* pixels = write.Pixels();
    f.ReadPixels(0, 0, size.width, size.height, gl::kBGRA, gl::kUnsignedByte, pixels);
  }
  // GL's rows run bottom-up.
  mirror.FlipVertical();
  mirrorHeld = true;
  return true;
}

YRect YDrawerOpenGL::PatchArea(const YRect& area) const {
  const YRect target{0, 0, logicalWidth - 1, logicalHeight - 1};
  return YRect{std::max({area.left, clip.left, target.left}), std::max({area.top, clip.top, target.top}),
               std::min({area.right, clip.right, target.right}), std::min({area.bottom, clip.bottom, target.bottom})};
}

YDrawer* YDrawerOpenGL::BeginSoftwarePatch(const YRect& area) {
  const YRect drawn = PatchArea(area);
  if (drawn.IsEmpty() || !softwareFrame || !HoldMirror()) return nullptr;
  if (mirrorDrawer == nullptr) mirrorDrawer = std::make_unique<YDrawerToYBitmap>(nullptr, nullptr, &mirror);
  mirrorDrawer->SetClipRect(drawn);
  patchDrawn = drawn;
  return mirrorDrawer.get();
}

void YDrawerOpenGL::EndSoftwarePatch() { mirrorUnsent.Add(patchDrawn); }

void YDrawerOpenGL::SendMirror(bool intoWindow) {
  if (mirrorUnsent.IsEmpty()) return;
  const platform::GLFunctions& f = GL();
  const std::int32_t width = mirror.GetWidth(), height = mirror.GetHeight();
  if (patchTexture == 0) f.GenTextures(1, &patchTexture);
  f.BindTexture(gl::kTexture2D, patchTexture);
  if (patchTextureWidth != width || patchTextureHeight != height) {
    patchTextureWidth = width;
    patchTextureHeight = height;
    f.TexImage2D(gl::kTexture2D, 0, int(gl::kRGBA), width, height, 0, gl::kBGRA, gl::kUnsignedByte, nullptr);
    f.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, int(gl::kNearest));
    f.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, int(gl::kNearest));
  }
  // The texture is laid out as the mirror: each rectangle goes to its own place in both.
  f.PixelStorei(gl::kUnpackRowLength, width);
  for (const YRect& rect : mirrorUnsent)
    f.TexSubImage2D(gl::kTexture2D, 0, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                    gl::kBGRA, gl::kUnsignedByte, mirror.GetPixels() + std::size_t(rect.top) * std::size_t(width) + rect.left);
  f.PixelStorei(gl::kUnpackRowLength, 0);
  if (intoWindow && BlitMirrorToWindow()) {
    f.BindTexture(gl::kTexture2D, 0);
    mirrorUnsent.Clear();
    return;
  }
  // Drawn whatever the clip rectangle is now: each rectangle was cut to the clip it was drawn in.
  const std::int32_t targetHeight = framebuffer != 0 ? logicalHeight : pixelHeight;
  f.Scissor(0, 0, framebuffer != 0 ? logicalWidth : pixelWidth, targetHeight);
  scissorDirty = true;
  // The texels as they are, unblended: the driver may copy them rather than shade each pixel.
  f.Disable(gl::kBlend);
  f.TexEnvi(gl::kTextureEnv, gl::kTextureEnvMode, int(gl::kReplace));
  const float u = 1.0f / float(width), v = 1.0f / float(height);
  f.Begin(gl::kQuads);
  for (const YRect& rect : mirrorUnsent) {
    // Pixel edges: the model-view's half-pixel shift is taken back.
    const float left = float(rect.left), top = float(rect.top);
    const float right = float(rect.right + 1), bottom = float(rect.bottom + 1);
    f.TexCoord2f(left * u, top * v);
    f.Vertex2f(left - 0.5f, top - 0.5f);
    f.TexCoord2f(right * u, top * v);
    f.Vertex2f(right - 0.5f, top - 0.5f);
    f.TexCoord2f(right * u, bottom * v);
    f.Vertex2f(right - 0.5f, bottom - 0.5f);
    f.TexCoord2f(left * u, bottom * v);
    f.Vertex2f(left - 0.5f, bottom - 0.5f);
  }
  f.End();
  f.TexEnvi(gl::kTextureEnv, gl::kTextureEnvMode, int(gl::kModulate));
  f.Enable(gl::kBlend);
  f.BindTexture(gl::kTexture2D, 0);
  mirrorUnsent.Clear();
}

bool YDrawerOpenGL::BlitMirrorToWindow() {
  const platform::GLFunctions& f = GL();
  // A scaled window takes the mirror through the model-view's scale, which a blit would not.
  if (scaled || f.BlitFramebuffer == nullptr || patchFramebufferFailed) return false;
  if (patchFramebuffer == 0) {
    f.GenFramebuffers(1, &patchFramebuffer);
    f.BindFramebuffer(gl::kReadFramebuffer, patchFramebuffer);
    f.FramebufferTexture2D(gl::kReadFramebuffer, gl::kColorAttachment0, gl::kTexture2D, patchTexture, 0);
    if (f.CheckFramebufferStatus(gl::kReadFramebuffer) != gl::kFramebufferComplete) {
      f.BindFramebuffer(gl::kReadFramebuffer, 0);
      f.DeleteFramebuffers(1, &patchFramebuffer);
      patchFramebuffer = 0;
      patchFramebufferFailed = true;
      return false;
    }
  } else {
    f.BindFramebuffer(gl::kReadFramebuffer, patchFramebuffer);
  }
  // The texture's rows run as the mirror's, top row first, and so do a window's in a software
  // driver's memory: turned over in GL's coordinates, the blit is a plain copy there. A scissor
  // box would make it a drawn quad.
  f.Disable(gl::kScissorTest);
  for (const YRect& rect : mirrorUnsent)
    f.BlitFramebuffer(rect.left, rect.top, rect.right + 1, rect.bottom + 1, rect.left, pixelHeight - rect.top,
                      rect.right + 1, pixelHeight - 1 - rect.bottom, gl::kColorBufferBit, gl::kNearest);
  f.Enable(gl::kScissorTest);
  f.BindFramebuffer(gl::kReadFramebuffer, 0);
  scissorDirty = true;
  return true;
}

void YDrawerOpenGL::CatchUpFramebuffer() {
  if (framebufferBehind.IsEmpty()) return;
  for (const YRect& rect : framebufferBehind) mirrorUnsent.Add(rect);
  framebufferBehind.Clear();
  SendMirror(false);
}

void YDrawerOpenGL::LeaveMirror() {
  CatchUpFramebuffer();
  SendMirror(framebuffer == 0);
  mirrorHeld = false;
}
