#pragma once

#include <cstdint>

// What the OpenGL set-up of a window found, step by step.
struct OpenGLSetUpFacts {
  std::int32_t maxTextureSize = 0;
  bool glewReady = false;
  bool frameBuffersAvailable = false;
  // The GPU mode setting; 2 keeps windows without an off-screen frame buffer.
  std::int32_t gpuMode = 1;
  // An OpenGL error while the frame buffer or its colour texture was made.
  bool frameBufferError = false;
  // The drawer's own frame-buffer set-up.
  bool drawerFrameBufferReady = false;
};

// What the set-up decides: the drawer's large-texture switch, whether the window is repainted
// whole (an OpenGL window), and whether an off-screen frame buffer is made and kept.
struct OpenGLSetUpResult {
  bool largeTextures = true;
  bool openGLWindow = true;
  bool makeFrameBuffer = false;
  bool keepFrameBuffer = false;
};

// Textures larger than 2048 are used only above that limit; a window is painted area by area
// only with a frame buffer of its own, which needs a limit above 4096, frame-buffer objects and a
// GPU mode other than 2. Every failure leaves whole-window repainting, which always works.
OpenGLSetUpResult DecideOpenGLSetUp(const OpenGLSetUpFacts& facts);
