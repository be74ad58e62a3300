#pragma once

#include <cstdint>

class YParameterBase;

// An input event that an adapter hands to the editor from outside its window (host key strokes).
struct YEditorInputEvent {
  enum Type : std::int32_t { KeyDown = 13, KeyUp = 14, Character = 15 };
  enum ModifierBits : std::uint8_t { Ctrl = 0x10, Alt = 0x20, Shift = 0x40 };

  std::int32_t type = KeyDown;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t modifiers = 0;
  // A Windows virtual-key code for key events.
  std::int32_t keyCode = 0;
  // A UTF-16 unit for character events.
  char16_t character = 0;
};

// The root control of a plug-in's editor, as the plug-in base and the host adapters drive it. The
// editor layer implements it; the plug-in owns the object and deletes it when the editor goes. The
// operations beyond the first four answer neutrally here, for roots without a window system.
class YPluginEditorRoot {
 public:
  virtual ~YPluginEditorRoot() = default;

  virtual void Invalidate() = 0;
  virtual void RefreshLayout() = 0;
  virtual void ComputeMinimalSizes() = 0;
  // What the undo history allows now, for the editor's undo and redo buttons.
  virtual void EnableUndoButtons(bool, bool) {}

  // The control's size, its minimum size, and its alternate size (a collapsed editor) with the
  // flag that says it is in use.
  virtual std::int32_t GetWidth() const { return 0; }
  virtual std::int32_t GetHeight() const { return 0; }
  virtual std::int32_t GetMinimumWidth() const { return 0; }
  virtual std::int32_t GetMinimumHeight() const { return 0; }
  virtual bool UsesAlternateSize() const { return false; }
  virtual std::int32_t GetAlternateWidth() const { return 0; }
  virtual std::int32_t GetAlternateHeight() const { return 0; }
  virtual void SetSize(std::int32_t, std::int32_t) {}
  // Adjusts a requested size to one the editor allows.
  virtual void ConstrainResize(std::int32_t&, std::int32_t&) {}

  // Event dispatch from outside: true when a control handled the event.
  virtual bool InjectEvent(const YEditorInputEvent&) { return false; }
  // YEditorInputEvent::ModifierBits of the keys held now, and the pointer in window coordinates.
  virtual std::uint8_t GetKeyModifiers() const { return 0; }
  virtual void GetCursorPosition(std::int32_t& x, std::int32_t& y) const { x = y = 0; }
  // The parameter bound to the innermost control at a point; null when there is none.
  virtual YParameterBase* GetParameterAt(std::int32_t, std::int32_t) const { return nullptr; }

  // The native window: made as a child (topLevel false) or own window, embedded into a host
  // window (null detaches), shown, rescaled after a scale change, destroyed.
  virtual void CreateNativeWindow(bool) {}
  virtual bool HasNativeWindow() const { return false; }
  virtual void SetHostWindow(void*, std::int32_t) {}
  virtual void ShowWindow() {}
  virtual void RescaleNativeWindow() {}
  virtual void DestroyNativeWindow() {}

  // The scale factor of the root's style for its window.
  virtual double GetStyleScale() const { return 1.0; }
  // The width and height of the work area of the monitor the editor is on; false when the window
  // system cannot tell.
  virtual bool GetWorkAreaSize(std::int32_t&, std::int32_t&) const { return false; }
  // The size the root asks its window for; the saved window state counts as not yet applied.
  virtual void RequestSize(std::int32_t, std::int32_t) {}
  // A new root made ready to be shown: focused, fitted to its screen when asked, laid out.
  virtual void PrepareForDisplay(bool) {}
};
