#pragma once

#include <cstdint>

// The GL calls a window's OpenGL set-up is made of, with the window's context to be made current
// first; the drawer makes them, a test can record them.
class OpenGLSetUpCalls {
 public:
  virtual bool MakeCurrent() = 0;
  // Puts back what was current before MakeCurrent.
  virtual void ReleaseCurrent() = 0;
  virtual std::int32_t GetMaxTextureSize() = 0;
  // Off: textures keep power-of-two sides.
  virtual void SetLargeTextures(bool on) = 0;
  // The extension loader (GLEW's part); false when it failed.
  virtual bool InitialiseExtensions() = 0;
  virtual bool HasFrameBufferObjects() = 0;
  // Whether a GL error is pending; the pending ones are read and cleared.
  virtual bool TakeErrors() = 0;
  // Each makes and binds one object; 0 when none was made.
  virtual std::uint32_t MakeFrameBuffer() = 0;
  virtual std::uint32_t MakeFrameBufferTexture() = 0;
  virtual void DeleteFrameBuffer(std::uint32_t frameBuffer) = 0;
  virtual void DeleteTexture(std::uint32_t texture) = 0;
  // The drawer takes the pair for its off-screen picture; false when it could not use it (and
  // deleted it).
  virtual bool AdoptFrameBuffer(std::uint32_t frameBuffer, std::uint32_t texture) = 0;
  virtual void BindDefaultFrameBuffer() = 0;

 protected:
  ~OpenGLSetUpCalls() = default;
};

struct OpenGLSetUpResult {
  bool largeTextures = true;
  // No frame buffer of its own: the window is repainted whole.
  bool repaintWhole = true;
  bool frameBuffer = false;
};

// Textures larger than 2048 are used only above that limit; a window keeps a frame buffer of its
// own, and is then painted area by area, only with a limit above 4096, frame-buffer objects and a
// GPU mode other than 2. Every failure (the context, the extensions, a GL error while the frame
// buffer is made, which deletes what was made) leaves whole-window repainting, which always works.
// No context is left current.
OpenGLSetUpResult SetUpOpenGLWindow(OpenGLSetUpCalls& calls, std::int32_t gpuMode);
