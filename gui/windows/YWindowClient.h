#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

class YBitmap;
class YControl;
class YDrawer;
class YStringList;
struct YInputEvent;

// What a window's control says of it to the window procedure.
struct YWindowFlags {
  // The window holds the activation.
  bool active = false;
  // Shown by Show or ShowModal.
  bool dialog = false;
  // Mouse input that is no press activates the window too.
  bool hoverActivates = false;
  // A press activates the window; off, the press is delivered and the window stays inactive.
  bool activateOnClick = true;
  // Losing the focus right after its modal loop started is no deactivation.
  bool focusGrace = false;
  bool acceptFiles = false;
  bool resizableX = false;
  bool resizableY = false;
  YSize minimum;
  YSize maximum;
};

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
  // Whether the client paints through a window's own drawer as well; false when it paints only
  // into a back buffer.
  virtual bool CanPaintThroughDrawer() const { return false; }
  // The same as PerformPaintDispatch through the window's own drawer (an OpenGL window's, inside
  // its frame), whose target keeps the picture between paints unless whole. Called only when
  // CanPaintThroughDrawer.
  virtual void PaintThroughDrawer(YDrawer&, bool /*whole*/) {}
  // Hands the dirty rectangle to the native window.
  virtual void FlushInvalidation() = 0;
  virtual void OnScaleChanged(double oldScale, double newScale) = 0;
  // The window was given an OpenGL drawer; without a frame buffer of its own it is repainted whole.
  virtual void BindOpenGLWindow(bool) {}
  // The user or the desktop asked to close the window.
  virtual void OnCloseRequest() = 0;
  // 0 while a modal window runs.
  virtual std::int32_t GetModalResult() const = 0;
  virtual void SetModalResult(std::int32_t result) = 0;

  // Input. What is not overridden is a window without controls: nothing handles anything.
  // The control this window is.
  virtual YControl* GetControl() { return nullptr; }
  virtual YWindowFlags GetWindowFlags() const { return {}; }
  // The desktop moved the window.
  virtual void SetWindowPosition(std::int32_t, std::int32_t) {}
  // Routes the event to the control under the mouse, the capturing or the focused control; non-zero
  // when it was handled.
  virtual std::int32_t DispatchEvent(const YInputEvent&) { return 0; }
  // To one control; with redispatch an unhandled event is offered to the window again.
  virtual std::int32_t SendEvent(YControl*, const YInputEvent&, bool) { return 0; }
  // The innermost visible control at the point of the window, or null.
  virtual YControl* GetDeepestControlAt(std::int32_t, std::int32_t) { return nullptr; }
  // The control takes mouse input without activating its window first.
  virtual bool TakesInputWithoutActivation(const YControl*) const { return false; }
  // Brings the right window of the modal chain to the front and tells the owner.
  virtual void ActivateWindow() {}
  virtual bool IsInActiveModalChain() const { return true; }
  // A press in this window while a dialog of its modal chain holds the input: a dialog that ends
  // on a press below it ends, as the user turned away from it; true when one did.
  virtual bool EndDialogOnPressBelow() { return false; }
  // Which control is under the mouse, and its cursor.
  virtual void UpdateMouseHover() {}
  // The pointer left the native window.
  virtual void OnPointerLeftWindow() {}
  // A new client size from the desktop.
  virtual void OnNativeResize(std::int32_t, std::int32_t) {}
  virtual void OnCaptureLost() {}
  // True when a control under the pointer took the files.
  virtual bool OnFilesDropped(const YStringList&) { return false; }
  // A length of the style at the window's scale.
  virtual std::int32_t ScaleLength(std::int32_t length) const { return length; }
  // Moves the mouse pointer to the point of the window, unless tablet mode keeps it.
  virtual void SetCursorPosition(std::int32_t, std::int32_t) {}

 protected:
  ~YWindowClient() = default;
};
