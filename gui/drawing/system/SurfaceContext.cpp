/*
 * Pairs drawing contexts with the pixel surfaces they draw on, and copies or inverts pixels
 * through them. Window contexts borrow a surface from the installed source and hand it back on
 * release. Memory contexts start on a shared one-pixel stock surface until SelectSurface gives
 * them another. Context and selected surface point at each other, and the select and delete
 * functions keep both links in step, while the stock surface has no link back because many
 * contexts share it.
 */
#include "gui/drawing/system/SurfaceContext.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "gui/drawing/system/YSurface.h"

namespace {

// Not owned. While it is null, no window context can be made.
std::atomic<YWindowSurfaceSource*> windowSurfaces{nullptr};

// What every fresh memory context holds (a stock object): one pixel in the library's own storage,
// never destroyed, so a context deleted late in the unload still finds it, and nothing of it is
// left on the heap when a host unloads the library.
class StockSurfaceObject final : public YSurface {
 public:
  StockSurfaceObject() : YSurface(1, 1, 32, &pixel, false) {}

 private:
  alignas(32) std::uint32_t pixel = 0;
};

YSurface* StockSurface() {
  alignas(StockSurfaceObject) static unsigned char storage[sizeof(StockSurfaceObject)];
  // Placement new into static storage registers no destructor, and the function-local static makes
  // construction happen once even with several threads calling.
  static YSurface* const stock = new (storage) StockSurfaceObject;
  return stock;
}

bool IsStock(const YSurface* surface) { return surface == StockSurface(); }

}  // namespace

void SetWindowSurfaceSource(YWindowSurfaceSource* source) { windowSurfaces.store(source); }

YSurfaceContext* GetWindowContext(YWindowHandle window) {
  YWindowSurfaceSource* source = windowSurfaces.load();
  if (source == nullptr) return nullptr;
  YSurface* surface = source->AcquireWindowSurface(window);
  if (surface == nullptr) return nullptr;
  return new YSurfaceContext{YSurfaceContext::kWindow, surface};
}

// The surface goes back to the source rather than being deleted; only the context itself is freed
// here. With no source installed, just the context is freed.
void ReleaseWindowContext(YWindowHandle window, YSurfaceContext* context) {
  if (context == nullptr) return;
  if (YWindowSurfaceSource* source = windowSurfaces.load()) source->ReleaseWindowSurface(window, context->surface);
  delete context;
}

YSurfaceContext* CreateCompatibleContext(YSurfaceContext*) {
  return new YSurfaceContext{YSurfaceContext::kMemory, StockSurface()};
}

void DeleteContext(YSurfaceContext* context) {
  if (context == nullptr) return;
  // The surface outlives its context, so its link back is cleared or it would point at freed
  // memory.
  if (context->kind == YSurfaceContext::kMemory && context->surface != nullptr && !IsStock(context->surface)) {
    context->surface->SetSelection(nullptr);
  }
  delete context;
}

void DeleteSurface(YSurface* surface) {
  if (surface == nullptr || IsStock(surface)) return;
  // A context still holding the surface falls back to the stock one, so a memory context is not
  // left with a deleted surface.
  if (YSurfaceContext* context = surface->GetSelection()) context->surface = StockSurface();
  delete surface;
}

YSurface* SelectSurface(YSurfaceContext* context, YSurface* surface) {
  if (context == nullptr || surface == nullptr || context->kind != YSurfaceContext::kMemory) return nullptr;
  // A surface can be selected into one context at a time; selecting it again into the same one is
  // allowed.
  if (surface->GetSelection() != nullptr && surface->GetSelection() != context) return nullptr;
  YSurface* previous = context->surface;
  // The old link is cleared before the new one is set. When the same surface is selected again,
  // the opposite order would wipe the link just made.
  if (previous != nullptr && !IsStock(previous)) previous->SetSelection(nullptr);
  context->surface = surface;
  if (!IsStock(surface)) surface->SetSelection(context);
  return previous;
}

bool BlitSurface(YSurfaceContext* target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 YSurfaceContext* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) {
  if (operation != kSourceCopy || target == nullptr || source == nullptr) return false;
  const YSurface* to = target->surface;
  const YSurface* from = source->surface;
  if (to == nullptr || from == nullptr) return false;
  // There is no reduction from 32-bit colour to palette indices.
  if (to->GetBitsPerPixel() == 8 && from->GetBitsPerPixel() == 32) return false;
  // Clipped to both surfaces in 64 bits, moving both origins together.
  std::int64_t left = x, top = y, sourceLeft = sourceX, sourceTop = sourceY;
  std::int64_t right = left + std::max(width, 0), bottom = top + std::max(height, 0);
  // One shift serves both origins so that pixels stay aligned. With x = -5, sourceX = 0 and width
  // 20, shiftX is 5: the target starts at 0, the source at 5, and right stays 15, leaving 15
  // columns.
  const std::int64_t shiftX = std::max({std::int64_t{0}, -left, -sourceLeft});
  const std::int64_t shiftY = std::max({std::int64_t{0}, -top, -sourceTop});
  left += shiftX;
  sourceLeft += shiftX;
  top += shiftY;
  sourceTop += shiftY;
  // The last term is where the source runs out, in target coordinates: a source 12 wide read from
  // column 5 ends at 0 + 12 - 5 = 7.
  right = std::min({right, std::int64_t{to->GetWidth()}, left + from->GetWidth() - sourceLeft});
  bottom = std::min({bottom, std::int64_t{to->GetHeight()}, top + from->GetHeight() - sourceTop});
  // Nothing left after clipping counts as success, not failure.
  if (right <= left || bottom <= top) return true;
  const std::size_t count = static_cast<std::size_t>(right - left);
  for (std::int64_t row = 0; row < bottom - top; ++row) {
    const auto toY = static_cast<std::int32_t>(top + row);
    const auto fromY = static_cast<std::int32_t>(sourceTop + row);
    // Equal depths are copied as raw bytes, so 8-bit indices move without regard to either
    // palette. Otherwise each index is looked up in the source's palette.
    if (to->GetBitsPerPixel() == from->GetBitsPerPixel()) {
      const std::size_t bytes = static_cast<std::size_t>(to->GetBitsPerPixel() / 8);
      std::memcpy(static_cast<std::uint8_t*>(to->GetBits()) + (toY * to->GetStride() + left * std::int64_t(bytes)),
                  static_cast<const std::uint8_t*>(from->GetBits()) +
                      (fromY * from->GetStride() + sourceLeft * std::int64_t(bytes)),
                  count * bytes);
    } else {
      std::uint32_t* out = to->GetRow32(toY) + left;
      const std::uint8_t* in = from->GetRow8(fromY) + sourceLeft;
      for (std::size_t i = 0; i < count; ++i) out[i] = from->GetPalette()[in[i]];
    }
  }
  return true;
}

// Inverts a one-pixel outline by XOR, so a second call with the same rectangle restores the
// surface.
bool InvertFocusRect(YSurfaceContext* context, const YRect& rect) {
  if (context == nullptr || context->surface == nullptr) return false;
  const YSurface& surface = *context->surface;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  const auto invert = [&surface](std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= surface.GetWidth() || y >= surface.GetHeight()) return;
    if (surface.GetBitsPerPixel() == 32) {
      // The top byte, alpha, is left alone.
      surface.GetRow32(y)[x] ^= 0x00FFFFFF;
    } else {
      surface.GetRow8(y)[x] ^= 0xFF;
    }
  };
  // Right and bottom are exclusive here: {2, 3, 10, 7} covers columns 2 to 9 and rows 3 to 6.
  const std::int32_t lastX = rect.right - 1;
  const std::int32_t lastY = rect.bottom - 1;
  // Only what lies on the surface is visited.
  const std::int32_t firstVisibleX = std::max(rect.left, 0);
  const std::int32_t lastVisibleX = std::min(lastX, surface.GetWidth() - 1);
  // The sides leave out the top and bottom rows, rows 4 and 5 in that example, because inverting a
  // corner twice would cancel it. The checks against lastY and lastX prevent the same in outlines
  // one pixel high or wide.
  const std::int32_t firstVisibleY = std::max(rect.top + 1, 0);
  const std::int32_t lastVisibleY = std::min(lastY - 1, surface.GetHeight() - 1);
  for (std::int32_t x = firstVisibleX; x <= lastVisibleX; ++x) {
    invert(x, rect.top);
    if (lastY != rect.top) invert(x, lastY);
  }
  for (std::int32_t y = firstVisibleY; y <= lastVisibleY; ++y) {
    invert(rect.left, y);
    if (lastX != rect.left) invert(lastX, y);
  }
  return true;
}
