#include "gui/drawing/opengl/YDrawerOpenGL.h"

#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "foundation/system/Guard.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YOpenGLTexture.h"

namespace gl = platform::gl;
using platform::GL;

YDrawerOpenGL::~YDrawerOpenGL() { ReleaseContext(); }

bool YDrawerOpenGL::CreateContext(platform::NativeWindowId newWindow) {
  lastError = YString();
  if (context != nullptr) ReleaseContext();
  YOpenGLProcess& process = OpenGLProcess();
  if (!PrepareOpenGLConfiguration(lastError)) return false;
  platform::GLBinding& binding = *process.binding;
  std::string detail;
  auto fail = [&](const char* text) {
    lastError = YString::FromLatin1((std::string(text) + detail).c_str());
    return false;
  };
  if (process.sharedContext == nullptr) {
    platform::GLSurface hidden = binding.CreateHiddenSurface(detail);
    if (hidden == 0) return fail("Error initializing global device context. ");
    platform::GLContext shared = binding.CreateContext(nullptr, detail);
    if (shared == nullptr) {
      binding.DestroyHiddenSurface(hidden);
      return fail("Error creating global OpenGL context. ");
    }
    process.hiddenSurface = hidden;
    process.sharedContext = shared;
    process.sharedContextExists.store(true, std::memory_order_release);
  }
  // What this window got is given back at once when a later step fails.
  platform::GLSurface newSurface = binding.CreateWindowSurface(newWindow, detail);
  if (newSurface == 0) return fail("Error initializing OpenGL pixel format. ");
  platform::GLContext newContext = binding.CreateContext(process.sharedContext, detail);
  if (newContext == nullptr) {
    binding.DestroyWindowSurface(newSurface);
    return fail("Error creating OpenGL context. ");
  }
  const platform::GLCurrentState before = binding.GetCurrent();
  const bool joined = binding.MakeCurrent(newSurface, newContext);
  binding.RestoreCurrent(before);
  if (!joined) {
    binding.DestroyContext(newContext);
    binding.DestroyWindowSurface(newSurface);
    detail = "The context cannot draw into the window.";
    return fail("Error joining OpenGL context to global. ");
  }
  window = newWindow;
  surface = newSurface;
  context = newContext;
  return true;
}

void YDrawerOpenGL::ReleaseContext() {
  if (context == nullptr) return;
  assert(!inFrame);
  YOpenGLProcess& process = OpenGLProcess();
  if (process.binding == nullptr) return;
  platform::GLBinding& binding = *process.binding;
  if (binding.GetCurrent().context == context) binding.MakeCurrent(0, nullptr);
  // The framebuffer object dies with the context; its colour texture and the patch's live in the
  // shared space.
  if (process.sharedContextExists.load(std::memory_order_acquire)) {
    YLibraryGlobals& globals = YLibraryGlobals::Get();
    YLocker hold(&globals.GetTextureLock());
    for (const unsigned int texture : {framebufferTexture, patchTexture})
      if (texture != 0) globals.GetTexturesToDelete().Append(static_cast<std::int32_t>(texture));
  }
  patchTexture = 0;
  patchTextureWidth = patchTextureHeight = 0;
  patchFramebuffer = 0;
  patchFramebufferFailed = false;
  mirrorHeld = false;
  framebufferBehind.Clear();
  binding.DestroyContext(context);
  binding.DestroyWindowSurface(surface);
  context = nullptr;
  surface = 0;
  window = 0;
  pixelWidth = pixelHeight = 0;
  runCount = 0;
  framebuffer = framebufferTexture = 0;
  framebufferWidth = framebufferHeight = 0;
  frameKept = windowKept = lastOverlaid = false;
  shownWidth = shownHeight = 0;
  reportedSize = {};
  windowResized = false;
  currentPicture = nullptr;
}

bool YDrawerOpenGL::MakeCurrent() {
  if (context == nullptr) return false;
  platform::GLBinding& binding = *OpenGLProcess().binding;
  callerCurrent = binding.GetCurrent();
  callerSaved = true;
  if (!binding.MakeCurrent(surface, context)) return false;
  // Textures that other windows let go of are deleted in whichever context comes next.
  DeletePendingTextures();
  return true;
}

void YDrawerOpenGL::ReleaseCurrent() {
  if (!callerSaved) return;
  callerSaved = false;
  OpenGLProcess().binding->RestoreCurrent(callerCurrent);
}

std::int32_t YDrawerOpenGL::GetMaxTextureSize() {
  YOpenGLProcess& process = OpenGLProcess();
  int limit = 0;
  GL().GetIntegerv(gl::kMaxTextureSize, &limit);
  // A driver that answers nothing keeps the limit known so far.
  if (limit > 0) process.maxTextureSize = limit;
  return process.maxTextureSize;
}

void YDrawerOpenGL::SetLargeTextures(bool on) {
  if (!on) OpenGLProcess().nonPowerOfTwoTextures = false;
}

bool YDrawerOpenGL::InitialiseExtensions() {
  std::string error;
  if (OpenGLProcess().binding->LoadExtensions(error)) return true;
  // Power-of-two textures always work.
  OpenGLProcess().nonPowerOfTwoTextures = false;
  return false;
}

bool YDrawerOpenGL::HasFrameBufferObjects() {
  return OpenGLProcess().binding->HasFramebufferObjects() && GL().GenFramebuffers != nullptr && framebuffer == 0;
}

bool YDrawerOpenGL::TakeErrors() {
  bool any = false;
  // Bounded: a lost context can report an error on every call.
  for (std::int32_t i = 0; i < 16 && GL().GetError() != gl::kNoError; ++i) any = true;
  return any;
}

std::uint32_t YDrawerOpenGL::MakeFrameBuffer() {
  unsigned int made = 0;
  GL().GenFramebuffers(1, &made);
  if (made != 0) GL().BindFramebuffer(gl::kFramebuffer, made);
  return made;
}

std::uint32_t YDrawerOpenGL::MakeFrameBufferTexture() {
  unsigned int made = 0;
  GL().GenTextures(1, &made);
  if (made != 0) GL().BindTexture(gl::kTexture2D, made);
  return made;
}

void YDrawerOpenGL::DeleteFrameBuffer(std::uint32_t made) {
  const unsigned int name = made;
  GL().BindFramebuffer(gl::kFramebuffer, 0);
  GL().DeleteFramebuffers(1, &name);
}

void YDrawerOpenGL::DeleteTexture(std::uint32_t made) {
  const unsigned int name = made;
  GL().BindTexture(gl::kTexture2D, 0);
  GL().DeleteTextures(1, &name);
}

bool YDrawerOpenGL::AdoptFrameBuffer(std::uint32_t made, std::uint32_t texture) {
  GL().BindTexture(gl::kTexture2D, 0);
  framebuffer = made;
  framebufferTexture = texture;
  return PrepareFramebuffer() != 0;
}

void YDrawerOpenGL::BindDefaultFrameBuffer() { GL().BindFramebuffer(gl::kFramebuffer, 0); }

OpenGLSetUpResult YDrawerOpenGL::SetUpWindow(std::int32_t gpuMode) { return SetUpOpenGLWindow(*this, gpuMode); }

std::int32_t YDrawerOpenGL::PrepareFramebuffer() {
  if (framebuffer == 0) return 0;
  const platform::GLFunctions& f = GL();
  f.BindFramebuffer(gl::kFramebuffer, framebuffer);
  std::int32_t width = std::max(logicalWidth, 1);
  std::int32_t height = std::max(logicalHeight, 1);
  if (!OpenGLProcess().nonPowerOfTwoTextures) {
    width = std::max(PowerOfTwoSide(width), 64);
    height = std::max(PowerOfTwoSide(height), 64);
  }
  if (width == framebufferWidth && height == framebufferHeight) return 1;
  framebufferWidth = width;
  framebufferHeight = height;
  f.BindTexture(gl::kTexture2D, framebufferTexture);
  f.TexImage2D(gl::kTexture2D, 0, int(gl::kRGB), width, height, 0, gl::kRGB, gl::kUnsignedByte, nullptr);
  f.BindTexture(gl::kTexture2D, 0);
  f.FramebufferTexture2D(gl::kDrawFramebuffer, gl::kColorAttachment0, gl::kTexture2D, framebufferTexture, 0);
  const gl::Enum attachment = gl::kColorAttachment0;
  f.DrawBuffers(1, &attachment);
  if (f.CheckFramebufferStatus(gl::kFramebuffer) == gl::kFramebufferComplete) return 2;
  // Dropped for good, and deleted: the window is painted directly and whole from now on.
  f.BindFramebuffer(gl::kFramebuffer, 0);
  f.DeleteFramebuffers(1, &framebuffer);
  f.DeleteTextures(1, &framebufferTexture);
  framebuffer = framebufferTexture = 0;
  framebufferWidth = framebufferHeight = 0;
  return 0;
}

bool YDrawerOpenGL::BeginFrame(YSize logicalSize, double newScaleX, double newScaleY, bool keepPicture) {
  assert(!inFrame);
  if (context == nullptr || inFrame) return false;
  if (!MakeCurrent()) {
    ReleaseCurrent();
    // The caller paints its picture some other way meanwhile.
    currentPicture = nullptr;
    return false;
  }
  const platform::GLFunctions& f = GL();
  logicalWidth = std::max(logicalSize.width, 0);
  logicalHeight = std::max(logicalSize.height, 0);
  scaleX = newScaleX;
  scaleY = newScaleY;
  scaled = std::fabs(scaleX - 1) >= 1e-10 || std::fabs(scaleY - 1) >= 1e-10;
  pixelWidth = static_cast<std::int32_t>(std::lrint(logicalWidth * scaleX));
  pixelHeight = static_cast<std::int32_t>(std::lrint(logicalHeight * scaleY));
  if ((pixelWidth != shownWidth || pixelHeight != shownHeight || windowResized) &&
      OpenGLProcess().binding->CanPresentRectangles())
    AdoptWindowSize();
  windowResized = false;
  bool kept = PrepareFramebuffer() == 1;
  if (framebuffer == 0)
    kept = keepPicture && windowKept && !scaled && pixelWidth == shownWidth && pixelHeight == shownHeight;
  frameKept = kept;
  clip = YRect{0, 0, logicalWidth - 1, logicalHeight - 1};
  scissorDirty = false;
  const std::int32_t targetWidth = framebuffer != 0 ? logicalWidth : pixelWidth;
  const std::int32_t targetHeight = framebuffer != 0 ? logicalHeight : pixelHeight;
  f.Viewport(0, 0, targetWidth, targetHeight);
  f.Scissor(0, 0, targetWidth, targetHeight);
  if (framebuffer == 0 && !kept) {
    f.ClearColor(0, 0, 0, 1);
    f.Clear(gl::kColorBufferBit);
  }
  f.MatrixMode(gl::kProjection);
  f.LoadIdentity();
  f.Ortho(0, logicalWidth, logicalHeight, 0, 0, 1);
  f.MatrixMode(gl::kModelView);
  f.LoadIdentity();
  // Integer coordinates fall on pixel centres.
  f.Translatef(0.5f, 0.5f, 0);
  f.Disable(gl::kDepthTest);
  f.Disable(gl::kStencilTest);
  f.Enable(gl::kScissorTest);
  f.Enable(gl::kBlend);
  f.Enable(gl::kPointSmooth);
  f.Enable(gl::kLineSmooth);
  f.Disable(gl::kPolygonSmooth);
  f.Hint(gl::kLineSmoothHint, gl::kNicest);
  f.Hint(gl::kPolygonSmoothHint, gl::kNicest);
  f.Enable(gl::kTexture2D);
  f.TexEnvi(gl::kTextureEnv, gl::kTextureEnvMode, int(gl::kModulate));
  // Mask rows of any width are packed.
  f.PixelStorei(gl::kUnpackAlignment, 1);
  f.EnableClientState(gl::kVertexArray);
  f.DisableClientState(gl::kColorArray);
  runCount = 0;
  softwareFrame = exactInSoftware && !scaled;
  mirrorUnsent.Clear();
  if (!kept) {
    framebufferBehind.Clear();
  } else if (!softwareFrame || mirror.GetWidth() != logicalWidth || mirror.GetHeight() != logicalHeight) {
    CatchUpFramebuffer();
  }
  // The mirror holds the target's picture only after a frame drawn in software that kept it.
  if (!softwareFrame || !kept) mirrorHeld = false;
  inFrame = true;
  return kept;
}

void YDrawerOpenGL::NoteWindowSize(YSize size) {
  if (size == reportedSize) return;
  reportedSize = size;
  windowResized = true;
}

void YDrawerOpenGL::AdoptWindowSize() {
  // A software driver reads the window's size again only at a swap, never at a copy of rectangles:
  // a window resized after its context was made (a pop-up made small, then fitted to its content;
  // an editor whose host sizes its window only after the editor drew a frame of that size) would
  // keep drawing into the old size's back buffer, and shown only by copies it would never show
  // more than that, or, smaller, nothing at all. A back buffer that does not hold what is on
  // screen goes black first.
  const platform::GLFunctions& f = GL();
  if (!windowKept) {
    f.Disable(gl::kScissorTest);
    f.ClearColor(0, 0, 0, 1);
    f.Clear(gl::kColorBufferBit);
  }
  OpenGLProcess().binding->SwapBuffers(surface);
  // Nothing of a frame is known to be in the window at its new size yet: this one shows all of it.
  windowKept = false;
  shownWidth = shownHeight = 0;
}

void YDrawerOpenGL::EndFrame(std::uint32_t overlayColor) { FinishFrame(overlayColor, nullptr); }

void YDrawerOpenGL::EndFrame(std::uint32_t overlayColor, const YRegion& changed) {
  FinishFrame(overlayColor, &changed);
}

void YDrawerOpenGL::PaintPicture(YBitmap& picture, const YRegion& changed, bool whole) {
  if (!CanDraw()) return;
  const YRect all{0, 0, logicalWidth - 1, logicalHeight - 1};
  YRegion everything;
  everything.Add(all);
  const bool current = currentPicture == &picture && currentTexture == picture.GetTexture();
  currentPicture = nullptr;
  const std::int64_t sent = YOpenGLTexture::UpdateChanged(picture, current ? changed : everything);
  if (sent < 0) return;
  uploadedPixels += sent;
  currentPicture = &picture;
  currentTexture = picture.GetTexture();
  // The picture's texture is up to date: GL copies it exactly, and the mirror is left behind.
  const bool inSoftware = softwareFrame;
  if (inSoftware) LeaveMirror();
  softwareFrame = false;
  for (const YRect& rect : (whole ? everything : changed.Clipped(all)))
    BitBlt(rect, picture, YPoint{rect.left, rect.top}, 255, kPaintCopy);
  softwareFrame = inSoftware;
}

void YDrawerOpenGL::DrawFramebufferToWindow(const YRegion* changed) {
  const platform::GLFunctions& f = GL();
  f.BindFramebuffer(gl::kFramebuffer, 0);
  f.Viewport(0, 0, pixelWidth, pixelHeight);
  clip = YRect{0, 0, pixelWidth - 1, pixelHeight - 1};
  scissorDirty = true;
  ApplyScissor();
  f.LoadIdentity();
  f.BlendFunc(gl::kOne, gl::kZero);
  f.Disable(gl::kBlend);
  f.Color4ub(255, 255, 255, 255);
  // The texels as they are: the driver may copy them rather than shade each pixel.
  f.TexEnvi(gl::kTextureEnv, gl::kTextureEnvMode, int(gl::kReplace));
  f.BindTexture(gl::kTexture2D, framebufferTexture);
  const int filter = int(scaled ? gl::kLinear : gl::kNearest);
  f.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, filter);
  f.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, filter);
  const float u = float(double(logicalWidth) / framebufferWidth);
  const float v = float(double(logicalHeight) / framebufferHeight);
  const float w = float(logicalWidth);
  const float h = float(logicalHeight);
  auto quad = [&] {
    // Upside down: GL's rows run bottom-up.
    f.Begin(gl::kQuads);
    f.TexCoord2f(0, v);
    f.Vertex2f(0, 0);
    f.TexCoord2f(u, v);
    f.Vertex2f(w, 0);
    f.TexCoord2f(u, 0);
    f.Vertex2f(w, h);
    f.TexCoord2f(0, 0);
    f.Vertex2f(0, h);
    f.End();
  };
  if (changed == nullptr) {
    f.Disable(gl::kScissorTest);
    quad();
  } else {
    // The scissor keeps each pass to its rectangle; the frame is unscaled here.
    f.Enable(gl::kScissorTest);
    for (const YRect& rect : *changed) {
      f.Scissor(rect.left, pixelHeight - 1 - rect.bottom, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
      quad();
    }
    f.Disable(gl::kScissorTest);
    scissorDirty = true;
  }
  f.TexEnvi(gl::kTextureEnv, gl::kTextureEnvMode, int(gl::kModulate));
  f.BindTexture(gl::kTexture2D, 0);
}

void YDrawerOpenGL::FinishFrame(std::uint32_t overlayColor, const YRegion* changed) {
  assert(inFrame && runCount == 0);
  if (!inFrame) return;
  const platform::GLFunctions& f = GL();
  platform::GLBinding& binding = *OpenGLProcess().binding;
  if (runCount != 0) LineToF();
  const bool overlaid = (overlayColor >> 24) != 0;
  const bool copies = binding.CanPresentRectangles();
  const YRect window{0, 0, pixelWidth - 1, pixelHeight - 1};
  YRegion area;
  const bool byArea = changed != nullptr && copies && frameKept && !scaled && !overlaid && !lastOverlaid &&
                      pixelWidth == shownWidth && pixelHeight == shownHeight;
  if (byArea) area = changed->Clipped(window);
  // The mirror holds the picture: its rectangles go to the window straight, and to the framebuffer
  // only once GL draws there again.
  const bool pastFramebuffer = softwareFrame && mirrorHeld && !mirrorUnsent.IsEmpty() && framebuffer != 0 && byArea;
  if (pastFramebuffer) {
    for (const YRect& rect : area) mirrorUnsent.Add(rect);
    for (const YRect& rect : mirrorUnsent) framebufferBehind.Add(rect);
    f.BindFramebuffer(gl::kFramebuffer, 0);
    SendMirror(true);
  } else if (softwareFrame) {
    CatchUpFramebuffer();
    SendMirror(framebuffer == 0);
  }
  // The overlay lies over the window, not in the target's picture: GL draws it.
  softwareFrame = false;
  if (framebuffer != 0 && !pastFramebuffer) DrawFramebufferToWindow(byArea ? &area : nullptr);
  if (overlaid) {
    f.Enable(gl::kScissorTest);
    f.Enable(gl::kBlend);
    FillRectangle(window, overlayColor, kPaintAlphaBlend);
  }
  f.Flush();
  if (copies) {
    // Copied, the back buffer keeps the frame: the next one may draw only what changed.
    if (!byArea) area.Add(window);
    std::array<platform::GLBox, YRegion::kLimit + 1> boxes;
    std::size_t count = 0;
    for (const YRect& rect : area)
      boxes[count++] = platform::GLBox{rect.left, pixelHeight - 1 - rect.bottom, rect.right - rect.left + 1,
                                       rect.bottom - rect.top + 1};
    binding.PresentRectangles(surface, std::span(boxes.data(), count));
  } else {
    binding.SwapBuffers(surface);
  }
  // An overlay lies over the back buffer's picture.
  windowKept = copies && !overlaid;
  lastOverlaid = overlaid;
  shownWidth = pixelWidth;
  shownHeight = pixelHeight;
  inFrame = false;
  ReleaseCurrent();
}

bool YDrawerOpenGL::GetScreenShot(YBitmap& bitmap) {
  assert(!inFrame);
  return Guarded("YDrawerOpenGL::GetScreenShot", false, [&] {
    if (context == nullptr || pixelWidth <= 0 || pixelHeight <= 0) return false;
    if (!framebufferBehind.IsEmpty() && mirror.GetWidth() == pixelWidth && mirror.GetHeight() == pixelHeight) {
      // The framebuffer is behind the window; the mirror holds the picture.
      bitmap.Assign(mirror);
      if (bitmap.GetPixels() == nullptr) return false;
      bitmap.SetAlpha(255);
      return true;
    }
    bitmap.SetSize(YSize{pixelWidth, pixelHeight});
    if (bitmap.GetPixels() == nullptr) return false;
    const bool current = MakeCurrent();
    if (current) {
      const platform::GLFunctions& f = GL();
      f.PixelStorei(gl::kPackAlignment, 1);
      // The framebuffer holds the picture exactly; without one the back buffer still holds the last
      // frame on the drivers we meet (the window's own pixels may be covered).
      const bool fromFramebuffer = framebuffer != 0 && !scaled;
      if (fromFramebuffer) f.BindFramebuffer(gl::kFramebuffer, framebuffer);
      f.ReadBuffer(fromFramebuffer ? gl::kColorAttachment0 : gl::kBack);
      const YBitmapWriter write(bitmap);
      f.ReadPixels(0, 0, pixelWidth, pixelHeight, gl::kBGRA, gl::kUnsignedByte, write.Pixels());
      if (fromFramebuffer) f.BindFramebuffer(gl::kFramebuffer, 0);
    }
    ReleaseCurrent();
    if (!current) return false;
    bitmap.SetAlpha(255);
    bitmap.FlipVertical();
    return true;
  });
}

void YDrawerOpenGL::SetClipRect(const YRect& rect) {
  if (rect == clip) return;
  clip = rect;
  scissorDirty = true;
}

void YDrawerOpenGL::ApplyScissor() {
  if (!scissorDirty) return;
  scissorDirty = false;
  std::int64_t left = clip.left, top = clip.top, right = clip.right, bottom = clip.bottom;
  if (framebuffer == 0 && scaled) {
    left = std::llrint(left * scaleX);
    right = std::llrint(right * scaleX);
    top = std::llrint(top * scaleY);
    bottom = std::llrint(bottom * scaleY);
  }
  const std::int64_t height = framebuffer != 0 ? logicalHeight : pixelHeight;
  // An empty clip rectangle is an empty box, not a negative size that GL would refuse.
  auto fit = [](std::int64_t value) { return int(std::clamp<std::int64_t>(value, -2147483647, 2147483647)); };
  GL().Scissor(fit(left), fit(height - 1 - bottom), fit(std::max<std::int64_t>(right - left + 1, 0)),
               fit(std::max<std::int64_t>(bottom - top + 1, 0)));
}

void YDrawerOpenGL::SetBlendMode(std::int32_t mode) {
  const platform::GLFunctions& f = GL();
  switch (mode) {
    case kPaintModulate:
      f.BlendFunc(gl::kZero, gl::kSrcColor);
      break;
    case kPaintCopy:
      f.BlendFunc(gl::kOne, gl::kZero);
      break;
    case kPaintInvert:
      f.BlendFunc(gl::kOneMinusDstColor, gl::kZero);
      break;
    case kPaintAdd:
      f.BlendFunc(gl::kSrcAlpha, gl::kOne);
      break;
    case kPaintSubtract:
      f.BlendFunc(gl::kZero, gl::kOneMinusSrcColor);
      break;
    default:
      f.BlendFunc(gl::kSrcAlpha, gl::kOneMinusSrcAlpha);
      break;
  }
}

void YDrawerOpenGL::SetColor(std::uint32_t color) {
  GL().Color4ub(static_cast<unsigned char>(color >> 16), static_cast<unsigned char>(color >> 8),
                static_cast<unsigned char>(color), static_cast<unsigned char>(color >> 24));
}

bool YDrawerOpenGL::CanDraw() const {
  // Outside a frame no context is current; inside an open line run GL takes only its vertices.
  assert(inFrame && runCount == 0);
  return inFrame && runCount == 0;
}

bool YDrawerOpenGL::BeginShape(std::uint32_t color, std::int32_t mode) {
  if (!CanDraw()) return false;
  ApplyScissor();
  SetColor(color);
  SetBlendMode(mode);
  return true;
}

