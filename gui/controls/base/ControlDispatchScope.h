#pragma once

class YControl;
class YStyle;
class YWindowSystem;

// While an event is dispatched through a window, the window system and the window's style are
// looked up once for all the levels it passes (each lookup takes the manager's lock). GUI thread
// only; a style change inside the dispatch makes the style be looked up again.
class ControlDispatchScope {
 public:
  explicit ControlDispatchScope(const YControl& control);
  ~ControlDispatchScope();
  ControlDispatchScope(const ControlDispatchScope&) = delete;
  ControlDispatchScope& operator=(const ControlDispatchScope&) = delete;

  // Null when no dispatch of the control's window runs.
  static ControlDispatchScope* For(const YControl& control);
  static void ForgetStyles();

  YWindowSystem* system;
  YStyle* style = nullptr;
  bool styleKnown = false;

 private:
  const YControl* window;
  ControlDispatchScope* previous;
  bool owner;
};
