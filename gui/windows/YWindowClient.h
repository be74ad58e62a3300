#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"

class YBitmap;

// A place where the window system keeps its record of a control: a tag naming the owner, and the
// record. A tag of 0 marks a free slot.
struct YAttachmentSlot {
  std::uint32_t tag = 0;
  void* data = nullptr;
};
using YAttachmentSlots = std::array<YAttachmentSlot, 16>;

// What the window system calls on the control that owns a native window (its root control).
class YWindowClient {
 public:
  virtual YAttachmentSlots& GetAttachments() = 0;
  // The size the window's surface must have: the back buffer follows it.
  virtual std::int32_t GetSurfaceWidth() const = 0;
  virtual std::int32_t GetSurfaceHeight() const = 0;
  // The whole surface becomes dirty.
  virtual void InvalidateAll() = 0;
  // The control's own area becomes dirty (the manager's tick does it for pending controls).
  virtual void Invalidate() = 0;
  // Draws the dirty part of the control tree into the back buffer.
  virtual void PerformPaintDispatch(YBitmap& backBuffer) = 0;
  // Hands the dirty rectangle to the native window.
  virtual void FlushInvalidation() = 0;
  virtual void OnScaleChanged(double oldScale, double newScale) = 0;
  // The user or the desktop asked to close the window.
  virtual void OnCloseRequest() = 0;
  // 0 while a modal window runs.
  virtual std::int32_t GetModalResult() const = 0;
  virtual void SetModalResult(std::int32_t result) = 0;

 protected:
  ~YWindowClient() = default;
};
