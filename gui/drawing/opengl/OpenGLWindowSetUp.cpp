/*
 * Walks a window's OpenGL set-up in a fixed order through an abstract set of calls. The result
 * starts out meaning whole-window repainting, so an early exit already returns a usable answer;
 * only an adopted frame buffer changes that.
 */
#include "gui/drawing/opengl/OpenGLWindowSetUp.h"

namespace {

// Makes the frame buffer and its colour texture; on a GL error at either step deletes what was made.
bool MakeFrameBufferPair(OpenGLSetUpCalls& calls, std::uint32_t& frameBuffer, std::uint32_t& texture) {
  // Clears errors left by earlier calls, so the checks below see only those of these two steps.
  calls.TakeErrors();
  frameBuffer = calls.MakeFrameBuffer();
  bool failed = frameBuffer == 0 || calls.TakeErrors();
  texture = 0;
  if (!failed) {
    texture = calls.MakeFrameBufferTexture();
    failed = texture == 0 || calls.TakeErrors();
  }
  if (!failed) return true;
  if (texture != 0) calls.DeleteTexture(texture);
  if (frameBuffer != 0) calls.DeleteFrameBuffer(frameBuffer);
  frameBuffer = texture = 0;
  return false;
}

}  // namespace

OpenGLSetUpResult SetUpOpenGLWindow(OpenGLSetUpCalls& calls, std::int32_t gpuMode) {
  OpenGLSetUpResult result;
  if (!calls.MakeCurrent()) {
    // Needed after a failure too: the drawer's MakeCurrent saves the caller's context before it
    // tries to switch.
    calls.ReleaseCurrent();
    return result;
  }
  const std::int32_t limit = calls.GetMaxTextureSize();
  if (limit <= 2048) {
    result.largeTextures = false;
    calls.SetLargeTextures(false);
  }
  // The loader is asked first, so it runs whatever the limit and mode.
  if (calls.InitialiseExtensions() && limit > 4096 && gpuMode != 2 && calls.HasFrameBufferObjects()) {
    std::uint32_t frameBuffer = 0, texture = 0;
    if (MakeFrameBufferPair(calls, frameBuffer, texture) && calls.AdoptFrameBuffer(frameBuffer, texture)) {
      result.frameBuffer = true;
      result.repaintWhole = false;
      calls.BindDefaultFrameBuffer();
    }
  }
  calls.ReleaseCurrent();
  return result;
}
