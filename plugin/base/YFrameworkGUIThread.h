#pragma once

#include <functional>
#include <type_traits>

// The framework's own GUI thread, for hosts that lend no run loop: one per process, it owns the
// plug-in's window system (connection, windows, ticks and timers) and pumps it, and the host's
// editor calls run on it through Call. Started by the first editor that needs it, ended (joined)
// with the last, and at the latest when the module goes. It only pumps the GUI loop and runs the
// calls given; it never takes the processing lock itself.
class YFrameworkGUIThread {
 public:
  // Counts one more editor, starting the thread for the first.
  static void Acquire();
  // The last editor ends the thread, after its queued calls ran; the calling thread takes the
  // window system back.
  static void Release();
  static bool IsRunning();
  static bool IsCurrent();
  // Runs the work on the GUI thread and waits for it; at once when called there or while the
  // thread is not running. What the work throws is thrown here.
  static void Call(const std::function<void()>& work);
  // Runs the work where the editor's GUI lives: through Call while the thread runs, else here.
  template <class Work>
  static auto OnGUIThread(Work&& work) -> decltype(work()) {
    if (!IsRunning() || IsCurrent()) return work();
    if constexpr (std::is_void_v<decltype(work())>) {
      Call(work);
    } else {
      decltype(work()) result{};
      Call([&] { result = work(); });
      return result;
    }
  }
};
