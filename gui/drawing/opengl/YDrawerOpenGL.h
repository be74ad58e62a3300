#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/graphics/YRegion.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLWindowSetUp.h"
#include "gui/drawing/opengl/ScratchArray.h"
#include "gui/drawing/opengl/YCircleMaskSet.h"
#include "platform/opengl/GLBinding.h"

class YOpenGLTexture;

// The drawer that paints a native window through OpenGL 1.x: one context per window, all sharing
// their textures with the process's hidden context, and an off-screen framebuffer texture (when
// the driver has one) that keeps the picture between frames. Drawing runs only between BeginFrame
// and EndFrame on the GUI thread; between frames whatever context the caller had is current again.
// The style and state queries go to the inner drawer.
class YDrawerOpenGL : public YDrawer, private OpenGLSetUpCalls {
 public:
  YDrawerOpenGL() = default;
  ~YDrawerOpenGL() override;

  void SetInnerDrawer(YDrawer* drawer) { inner = drawer; }

  // Attaches to a window made with the binding's visual; false with the reason in the last error.
  bool CreateContext(platform::NativeWindowId window);
  void ReleaseContext();
  const YString& GetLastError() const { return lastError; }
  bool HasContext() const { return context != nullptr; }

  // The window side of the GL set-up (SetUpOpenGLWindow) with the context current; the texture
  // limit also sets the process's power-of-two switch, and a failed extension loader leaves
  // power-of-two textures.
  OpenGLSetUpResult SetUpWindow(std::int32_t gpuMode);
  // Make the window's context current, saving the caller's; and put the caller's back.
  bool MakeCurrent() override;
  void ReleaseCurrent() override;
  bool HasFramebuffer() const { return framebuffer != 0; }

  // Starts a frame of a logical size at a scale (device pixels per unit). True when the target kept
  // the last picture: only then may the caller repaint less than everything. The target is the
  // framebuffer, or without one the window's back buffer, which keeps its picture only when asked
  // (keepPicture) and when the last frame of the same size was shown by copying rectangles.
  bool BeginFrame(YSize logicalSize, double scaleX, double scaleY, bool keepPicture = false);
  // 0 no framebuffer, 1 unchanged, 2 newly allocated and complete.
  std::int32_t PrepareFramebuffer();
  // The window's size as the desktop last reported it. A host may grant a window its new size
  // only after a frame of that size was drawn: a change makes the next frame swap first, as a
  // frame of a new size does.
  void NoteWindowSize(YSize size);
  // Ends the frame and shows the whole window; an overlay colour with alpha above 0 covers the
  // whole window (inactive or under a modal window).
  void EndFrame(std::uint32_t overlayColor);
  // Ends a frame that changed only the region (logical): when the target kept the last picture, the
  // size and overlay are the last frame's and the binding can show rectangles, only the region is
  // drawn to the window and shown; else the whole window is.
  void EndFrame(std::uint32_t overlayColor, const YRegion& changed);
  // Draws a picture of the frame's logical size at (0, 0) in Copy mode: the changed rectangles, or
  // all of it when whole. Only the changed rectangles are uploaded while its texture holds the
  // picture as this drawer last drew it (the caller changed nothing else in between).
  void PaintPicture(YBitmap& picture, const YRegion& changed, bool whole);
  // Pixels sent by PaintPicture since the context was made.
  std::int64_t GetUploadedPixels() const { return uploadedPixels; }
  // Reads the window's picture: pixel size, top row first, alpha 255. False when it failed.
  bool GetScreenShot(YBitmap& bitmap);

  std::int32_t GetWidth() override { return pixelWidth; }
  std::int32_t GetHeight() override { return pixelHeight; }

  YRect GetClipRect() override { return clip; }
  void SetClipRect(const YRect& rect) override;

  // SetPixel always alpha-blends here.
  Y_DRAWER_PAINTING_OPERATIONS(Y_OVERRIDE, Y_INHERITED)

  // One texture rectangle into one destination rectangle (corners inclusive); null draws nothing.
  void PaintGLTexture(const YRect& destination, const YRect& source, const YOpenGLTexture* texture, std::int32_t mode);
  void PaintGLTexture(const YRectF& destination, const YRect& source, const YOpenGLTexture* texture,
                      std::int32_t mode);

  // Sends the clip rectangle as the scissor box when it changed since the last one.
  void ApplyScissor();
  static void SetBlendMode(std::int32_t mode);
  // Quarter-circle samples strictly between 0 and a quarter turn into the arc arrays.
  void ComputeQuarterArc(double radius, std::int32_t count, bool complement);
  // Unit normals (times scale) of a polyline at its points into the normals array.
  void ComputePolylineNormals(std::span<const YPointF> points, double scale);

  // Every operation (what GL would not draw to the bit as the software drawer does, and the copies
  // and opaque fills too) drawn in software over the target's mirror in memory, whose changed
  // rectangles go to the target once at the frame's end; a picture GL still copies.
  // Off, GL draws all: it rounds blend steps to nearest where the software drawer truncates, filters
  // stretches by its own sampling rules and rasterises lines and polygons by its own coverage. A
  // scaled frame is drawn by GL either way. Off at construction.
  void SetExactInSoftware(bool on) { exactInSoftware = on; }
  bool IsInFrame() const { return inFrame; }
  YSize GetLogicalSize() const { return YSize{logicalWidth, logicalHeight}; }

 private:
  std::int32_t GetMaxTextureSize() override;
  void SetLargeTextures(bool on) override;
  bool InitialiseExtensions() override;
  bool HasFrameBufferObjects() override;
  bool TakeErrors() override;
  std::uint32_t MakeFrameBuffer() override;
  std::uint32_t MakeFrameBufferTexture() override;
  void DeleteFrameBuffer(std::uint32_t frameBuffer) override;
  void DeleteTexture(std::uint32_t texture) override;
  bool AdoptFrameBuffer(std::uint32_t frameBuffer, std::uint32_t texture) override;
  void BindDefaultFrameBuffer() override;

  struct Vertex {
    float x;
    float y;
  };
  struct Normal {
    double x;
    double y;
  };

  // Swaps once so the driver takes the window's current size before a frame of a new size draws,
  // or the first frame after the window's size changed; for windows shown by copies, which
  // otherwise never swap.
  void AdoptWindowSize();
  // Ends the frame showing the region, or the whole window without one.
  void FinishFrame(std::uint32_t overlayColor, const YRegion* changed);
  // Draws the framebuffer's picture into the window's back buffer, within the rectangles if given.
  void DrawFramebufferToWindow(const YRegion* changed);
  void SetColor(std::uint32_t color);
  // Asserts in debug builds that drawing may run; false (draw nothing) when it may not.
  bool CanDraw() const;
  bool BeginShape(std::uint32_t color, std::int32_t mode);
  bool StartLineRun(const YPen& pen);
  void AppendRunVertex(const YPen& pen, float x, float y);
  void DrawSegment(const YPen& pen, float x0, float y0, float x1, float y1);
  // Colour, texture of the source rectangle (which Get may rewrite), scissor and blending for a
  // textured primitive of the caller's own; null when there is nothing to draw.
  const YOpenGLTexture* BindSourceTexture(const YBitmap& source, YRect& sourceRect, std::uint32_t opacity,
                                          std::int32_t mode);
  // StretchBltH (horizontal) and StretchBltV: the source stretched along the axis and its
  // repeating texture across it; through the software drawer where exact drawing asks for it.
  void RepeatedBlt(bool horizontal, const YRect& rect, const YBitmap& source, const YRect& sourceRect,
                   std::uint32_t opacity, std::int32_t mode);
  // Draws the vertex array (with the colour array when colours is set) as one primitive.
  void DrawVertexArray(platform::gl::Enum primitive, const Vertex* vertices, std::int32_t count,
                       const std::uint32_t* colors);
  // Filled polygons draw from three points on, as the software drawer does.
  template <class Point>
  void PaintPolygon(std::span<const Point> points, std::uint32_t color, std::int32_t mode, YPoint offset);
  void PaintFringedStrip(std::int32_t count, std::uint32_t color);
  void BindTextureForDrawing(const YOpenGLTexture& texture, bool magnifyNearest);
  // The software patch: the drawer of the target's mirror (the target's pixels in memory, read
  // once when it does not hold them), clipped to the area (logical, cut to the clip rectangle),
  // in the target's coordinates; null when the cut area is empty or the frame does not draw in
  // software. EndSoftwarePatch notes the area as drawn but not yet sent to the target.
  YDrawer* BeginSoftwarePatch(const YRect& area);
  // The area cut to the clip rectangle and the target.
  YRect PatchArea(const YRect& area) const;
  void EndSoftwarePatch();
  // The mirror sized to the frame and holding the target's pixels; false without its memory.
  bool HoldMirror();
  // Sends what the mirror holds and the target does not, each rectangle once, in Copy mode; into
  // the window's back buffer (bound, unscaled) when intoWindow, else into the bound target.
  void SendMirror(bool intoWindow);
  // The mirror's unsent rectangles, uploaded to the patch texture (bound), blitted into the
  // window's back buffer; false (nothing done) without a blit or in a scaled window.
  bool BlitMirrorToWindow();
  // Sends to the framebuffer (bound) what the window was shown past it, from the mirror.
  void CatchUpFramebuffer();
  // Sends the rest of the mirror before GL draws over the target itself, which the mirror then
  // no longer holds.
  void LeaveMirror();
  // A text or coverage mask blended by GL would round otherwise.
  bool PaintsMasksInSoftware() const { return softwareFrame; }
  // In a frame drawn in software (exact drawing on, unscaled): draw(drawer) paints through the
  // software drawer over the target's mirror within the bounds (logical; what the operation may
  // touch, or more), and true comes back (also when the patch is empty). False: GL draws. Copies
  // and opaque fills too, which GL would draw exactly: on a software driver a primitive GL draws
  // costs the frame more (its scene emptied before the mirror's rectangles are blitted) than
  // sending its pixels with the rest of the mirror.
  template <class Draw>
  bool PaintedInSoftware(const YRect& bounds, Draw&& draw) {
    if (!softwareFrame) return false;
    if (!CanDraw()) return true;
    if (YDrawer* software = BeginSoftwarePatch(bounds)) {
      draw(*software);
      EndSoftwarePatch();
    }
    return true;
  }
  // The clip rectangle as bounds: for lines and shapes whose reach the software drawer decides.
  template <class Draw>
  bool PaintedInSoftware(Draw&& draw) {
    return PaintedInSoftware(clip, std::forward<Draw>(draw));
  }

  platform::NativeWindowId window = 0;
  platform::GLSurface surface = 0;
  platform::GLContext context = nullptr;
  platform::GLCurrentState callerCurrent;
  bool callerSaved = false;
  std::int32_t pixelWidth = 0;
  std::int32_t pixelHeight = 0;
  std::int32_t logicalWidth = 0;
  std::int32_t logicalHeight = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool scaled = false;
  bool inFrame = false;
  YRect clip;
  bool scissorDirty = false;
  std::int32_t runCount = 0;
  // The last frame's target kept its picture (set by BeginFrame).
  bool frameKept = false;
  // The window's back buffer holds the last frame shown (it was shown by copying).
  bool windowKept = false;
  bool lastOverlaid = false;
  std::int32_t shownWidth = 0;
  std::int32_t shownHeight = 0;
  YSize reportedSize;
  // The reported size changed since the last swap that adopted the window's size.
  bool windowResized = false;
  // The picture whose texture holds what this drawer last drew of it, and that texture.
  const YBitmap* currentPicture = nullptr;
  const YOpenGLTexture* currentTexture = nullptr;
  std::int64_t uploadedPixels = 0;
  unsigned int framebuffer = 0;
  unsigned int framebufferTexture = 0;
  std::int32_t framebufferWidth = 0;
  std::int32_t framebufferHeight = 0;
  // ComputeQuarterArc's offsets of the points along a quarter turn: one rises from 0 towards the
  // radius, the other falls from it.
  YScratchArray<double> arcRising;
  YScratchArray<double> arcFalling;
  YScratchArray<Normal> normals;
  YScratchArray<Vertex> shapeVertices;
  // A second array for the shapes that build two at once.
  YScratchArray<Vertex> extraVertices;
  YScratchArray<std::uint32_t> colors;
  bool exactInSoftware = false;
  // This frame draws in software over the mirror (exact drawing on, unscaled); off once the
  // frame's end has sent the mirror.
  bool softwareFrame = false;
  // The target's pixels as the software drawer drew them (logical size, top row first), whether
  // it holds the target's picture, and what it holds that was not sent yet. The target is read
  // back only when GL drew without it (a frame not drawn exactly, a picture).
  YBitmap mirror;
  std::unique_ptr<YDrawerToYBitmap> mirrorDrawer;
  bool mirrorHeld = false;
  YRegion mirrorUnsent;
  // What frames drawn in software showed in the window straight from the mirror, which the
  // framebuffer lacks; the mirror holds the picture while this is not empty.
  YRegion framebufferBehind;
  YRect patchDrawn;
  // The texture the mirror is sent through, of the mirror's size.
  unsigned int patchTexture = 0;
  std::int32_t patchTextureWidth = 0;
  std::int32_t patchTextureHeight = 0;
  // The patch texture as a framebuffer to blit from; this context's own.
  unsigned int patchFramebuffer = 0;
  bool patchFramebufferFailed = false;
  YCircleMaskSet roundRectangleMasks;
  YCircleMaskSet circleMasks;
  YString lastError;
};
