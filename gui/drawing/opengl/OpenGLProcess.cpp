/*
 * Keeps the OpenGL state shared by the whole process and takes it from set-up to teardown.
 * SetOpenGLBinding resets it, PrepareOpenGLConfiguration advances it step by step, and
 * ReleaseAllOpenGLResources empties it. Texture names waiting for deletion sit in the library
 * globals under the texture lock, and go to GL in one batch while a context is current.
 */
#include "gui/drawing/opengl/OpenGLProcess.h"

#include <string>

#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/images/YImage.h"
#include "gui/drawing/opengl/YOpenGLTexture.h"

YOpenGLProcess& OpenGLProcess() {
  static YOpenGLProcess process;
  return process;
}

namespace {
void DeleteDescriptor(YOpenGLTexture* texture) { delete texture; }
}  // namespace

// Only resets the fields and destroys nothing, so a context or surface still held here would be
// lost.
void SetOpenGLBinding(platform::GLBinding* binding) {
  YOpenGLProcess& process = OpenGLProcess();
  process.binding = binding;
  process.libraryOpen = false;
  process.configurationChosen = false;
  process.hiddenSurface = 0;
  process.sharedContext = nullptr;
  process.sharedContextExists.store(false, std::memory_order_release);
  process.maxTextureSize = 2147483647;
  process.nonPowerOfTwoTextures = true;
  SetTextureDeleter(DeleteDescriptor);
}

// Steps that succeeded are remembered, so a later call resumes at the one that failed, and once
// all are done it calls nothing in the binding. The error text is written only on failure.
bool PrepareOpenGLConfiguration(YString& error) {
  YOpenGLProcess& process = OpenGLProcess();
  std::string detail;
  const char* failure = nullptr;
  if (process.binding == nullptr) {
    detail = "No window system offers OpenGL.";
    failure = "Error opening OpenGL library. ";
  } else if (!process.libraryOpen && !process.binding->OpenLibrary(detail)) {
    failure = "Error opening OpenGL library. ";
  } else if (!process.configurationChosen) {
    process.libraryOpen = true;
    if (!process.binding->CheckDisplay(detail))
      failure = "Error creating global device context. ";
    else if (!process.binding->ChooseConfiguration(detail))
      failure = "Error retrieving OpenGL pixel format. ";
    else
      process.configurationChosen = true;
  }
  if (failure == nullptr) return true;
  error = YString::FromLatin1((std::string(failure) + detail).c_str());
  return false;
}

void DeletePendingTextures() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  // Held over both the GL call and the clearing, so a name queued meanwhile by another thread
  // cannot be dropped undeleted.
  YLocker hold(&globals.GetTextureLock());
  auto& names = globals.GetTexturesToDelete();
  if (names.IsEmpty()) return;
  // The array is handed to GL as it stands, which needs items of the same size as GL's names.
  static_assert(sizeof(names[0]) == sizeof(unsigned int));
  platform::GL().DeleteTextures(names.GetCount(), reinterpret_cast<const unsigned int*>(names.GetItems()));
  names.Clear(false);
}

void ReleaseAllOpenGLResources() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  // Each pass removes at least the entry it took: through its owner, which deletes the owner's whole
  // descriptor with its sub-textures, or directly.
  for (;;) {
    YOpenGLTexture* last = nullptr;
    {
      // The lock covers only the choice of the entry; the deletion runs after it is let go.
      YLocker hold(&globals.GetTextureLock());
      auto& live = globals.GetLiveTextures();
      if (live.IsEmpty()) break;
      last = live[live.GetCount() - 1];
    }
    YImage* owner = last->GetOwner();
    if (owner != nullptr && owner->GetTexture() != nullptr)
      owner->DeleteTexture();
    else
      delete last;
  }
  YOpenGLProcess& process = OpenGLProcess();
  if (process.binding != nullptr && process.sharedContext != nullptr) {
    const platform::GLCurrentState before = process.binding->GetCurrent();
    const platform::GLContext shared = process.sharedContext;
    // Deleting names needs a current context, and the shared one reaches the textures of all
    // windows. It is then unbound before it is destroyed.
    if (process.binding->MakeCurrent(process.hiddenSurface, shared)) DeletePendingTextures();
    process.binding->MakeCurrent(0, nullptr);
    process.binding->DestroyContext(shared);
    process.sharedContext = nullptr;
    process.sharedContextExists.store(false, std::memory_order_release);
    // A host's context survives the teardown.
    if (before.context != nullptr && before.context != shared) process.binding->RestoreCurrent(before);
  }
  if (process.binding != nullptr && process.hiddenSurface != 0) process.binding->DestroyHiddenSurface(process.hiddenSurface);
  process.hiddenSurface = 0;
  // Names queued without a context to delete them with died with the last context.
  YLocker hold(&globals.GetTextureLock());
  globals.GetTexturesToDelete().Clear(true);
}

std::int32_t PowerOfTwoSide(std::int32_t side) {
  if (side <= 2) return side;
  // Counted in 64 bits, since a side above 1073741824 doubles the power to 2147483648, which 32
  // bits cannot hold; the result is then capped. A side of 5 gives 8, and 64 stays 64.
  std::int64_t power = 4;
  while (power < side) power *= 2;
  return power > 1073741824 ? 1073741824 : static_cast<std::int32_t>(power);
}
