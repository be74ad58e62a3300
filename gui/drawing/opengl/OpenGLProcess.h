#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/text/YString.h"
#include "platform/opengl/GLBinding.h"

// What the OpenGL drawers of the process share: the window-system binding, the hidden surface with
// the context every window's context shares its textures with, and what the GL set-up learnt of
// the driver. The GUI thread owns it; only sharedContextExists is read elsewhere (by texture
// descriptors that die on workers).
struct YOpenGLProcess {
  platform::GLBinding* binding = nullptr;
  bool libraryOpen = false;
  bool configurationChosen = false;
  platform::GLSurface hiddenSurface = 0;
  platform::GLContext sharedContext = nullptr;
  std::atomic<bool> sharedContextExists{false};
  std::int32_t maxTextureSize = 2147483647;
  // Textures of any size are tried first; off after the first failed upload of one.
  bool nonPowerOfTwoTextures = true;
};

YOpenGLProcess& OpenGLProcess();

// Starts the process state over with a binding (null: none); the resources of the previous one
// must have been released with ReleaseAllOpenGLResources. Installs the images' texture deleter.
void SetOpenGLBinding(platform::GLBinding* binding);

// The first steps of every window's context, done once: the library, the display's GLX and the
// frame-buffer configuration (from then on windows are made with its visual). False with the
// failure text of the step.
bool PrepareOpenGLConfiguration(YString& error);

// Deletes the texture names queued by descriptors that died; a context must be current.
void DeletePendingTextures();

// The last teardown: every texture descriptor, then the shared context and the hidden surface.
void ReleaseAllOpenGLResources();

// A side rounded up to a power of two; sides of 1 and 2 stay.
std::int32_t PowerOfTwoSide(std::int32_t side);
