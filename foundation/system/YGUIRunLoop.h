#pragma once

#include <cstdint>
#include <vector>

// The framework's GUI events as a host's own loop drives them: the descriptors to watch, how often
// to come back, and the pump that handles what waits and runs what is due. The window layer
// installs one while it has a window system; the host adapters pump it from the host's UI thread
// (a VST 3 run loop's descriptor handlers and timer, VST 2.4's editor idle call).
class YGUIRunLoop {
 public:
  virtual ~YGUIRunLoop() = default;

  // Readable when events wait; empty without a display.
  virtual std::vector<int> GetDescriptors() = 0;
  // The period of the framework's GUI tick, in milliseconds.
  virtual std::uint32_t GetPeriod() = 0;
  // Handles pending events and runs due ticks, a bounded amount per call. Only on the GUI thread
  // (the one that made the window system); elsewhere it does nothing.
  virtual void Pump() = 0;
  // Hands the GUI (windows, connection, ticks) to the calling thread; only while the thread that
  // has it makes no GUI call (it waits for this one, or has ended).
  virtual void AdoptCallingThread() {}
};

// Null while no window system exists.
YGUIRunLoop* GetGUIRunLoop();
// Installs a loop (null removes it) and returns the one it replaces.
YGUIRunLoop* SetGUIRunLoop(YGUIRunLoop* loop);

// Pumps the installed loop, if any; what a host's idle or timer call does.
void PumpGUIRunLoop();
