#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

class YSurface;
// A native window; the window system defines it.
struct YNativeWindow;
using YWindowHandle = YNativeWindow*;

// What a device context is on the desktop system: a target surface, either a window's or the
// one selected into a memory context. A fresh memory context has a 1 x 1 stock surface selected,
// so that a selection always has a previous one to go back to.
struct YSurfaceContext {
  enum Kind : std::int32_t { kMemory = 0, kWindow = 1 };
  Kind kind = kMemory;
  YSurface* surface = nullptr;
};

// Gives the window system's surfaces to the window contexts; the window system installs one.
class YWindowSurfaceSource {
 public:
  // The surface of the window, or of the whole screen for a null window; null when there is none.
  virtual YSurface* AcquireWindowSurface(YWindowHandle window) = 0;
  virtual void ReleaseWindowSurface(YWindowHandle window, YSurface* surface) = 0;

 protected:
  ~YWindowSurfaceSource() = default;
};
void SetWindowSurfaceSource(YWindowSurfaceSource* source);

// The device-context calls of the desktop system over surfaces. Failures return null or false,
// and the callers raise.
YSurfaceContext* GetWindowContext(YWindowHandle window);
void ReleaseWindowContext(YWindowHandle window, YSurfaceContext* context);
YSurfaceContext* CreateCompatibleContext(YSurfaceContext* other);
void DeleteContext(YSurfaceContext* context);
// A surface selected into a context it is not yet in; deleting it deselects it first.
void DeleteSurface(YSurface* surface);
// Selects a surface into a memory context and returns the one it replaces; null when the context
// is a window's or the surface is selected into another context.
YSurface* SelectSurface(YSurfaceContext* context, YSurface* surface);

// The one raster operation: the source copied as it is.
constexpr std::uint32_t kSourceCopy = 0xCC0020;
// Copies width x height pixels, clipped to both surfaces, row by row; an 8-bit source into a
// 32-bit target goes through its colour table. False for another raster operation, a missing
// surface or a 32-bit source into an 8-bit target.
bool BlitSurface(YSurfaceContext* target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 YSurfaceContext* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation);
// Inverts the colour bits of the 1-pixel edges of the rectangle (right and bottom exclusive),
// each pixel once; drawn twice, it is gone.
bool InvertFocusRect(YSurfaceContext* context, const YRect& rect);
