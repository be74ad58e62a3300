/*
 * Decides in stages; each early return leaves the later fields at their defaults.
 */
#include "gui/controls/base/OpenGLWindowSetUp.h"

OpenGLSetUpResult DecideOpenGLSetUp(const OpenGLSetUpFacts& facts) {
  OpenGLSetUpResult result;
  // Both limits are strict: 4096 allows large textures but no frame buffer.
  result.largeTextures = facts.maxTextureSize > 2048;
  if (!facts.glewReady) return result;
  result.makeFrameBuffer = facts.maxTextureSize > 4096 && facts.frameBuffersAvailable && facts.gpuMode != 2;
  if (!result.makeFrameBuffer) return result;
  result.keepFrameBuffer = !facts.frameBufferError;
  if (result.keepFrameBuffer && facts.drawerFrameBufferReady) result.openGLWindow = false;
  return result;
}
