#include "gui/windows/WindowSystemRunLoop.h"

#include "gui/windows/YWindows.h"

std::vector<int> WindowSystemRunLoop::GetDescriptors() {
  YWindowSystem* system = windows.GetWindowSystem();
  return system != nullptr ? system->GetBackend().GetEventDescriptors() : std::vector<int>{};
}

std::uint32_t WindowSystemRunLoop::GetPeriod() { return windows.GetTimerPeriod(); }

void WindowSystemRunLoop::Pump() {
  YWindowSystem* system = windows.GetWindowSystem();
  // Windows and the connection belong to the GUI thread; a pump from elsewhere would dispatch there.
  if (system == nullptr || !system->IsGUIThread()) return;
  system->ProcessPendingMessages();
}

void WindowSystemRunLoop::AdoptCallingThread() {
  if (YWindowSystem* system = windows.GetWindowSystem()) system->AdoptGUIThread();
}
