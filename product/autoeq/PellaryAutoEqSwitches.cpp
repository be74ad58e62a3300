/*
 * Turns host switch values into engine calls, each acting only when its value differs from the
 * last one stored.
 */
#include "product/autoeq/PellaryAutoEqSwitches.h"

#include "product/autoeq/YAutoEqEngine.h"

bool PellaryAutoEqSwitches::Changes(Switch which, bool on) {
  const std::uint8_t value = on ? 1 : 0;
  if (lastValues[which] == value) return false;
  lastValues[which] = value;
  return true;
}

void PellaryAutoEqSwitches::OnPerformAnalyseSource(bool on) {
  if (!Changes(AnalyseSource, on)) return;
  // The engine call toggles the capture, so the flag is first set to the opposite of the wanted
  // state: for on it becomes false, and the toggle starts a capture.
  engine.captureRunning.store(!on, std::memory_order_relaxed);
  engine.PerformAnalyseSource(false);
}

void PellaryAutoEqSwitches::OnPerformAnalyseSourceFromSidechain(bool on) {
  if (!Changes(AnalyseSourceFromSidechain, on)) return;
  engine.captureRunning.store(!on, std::memory_order_relaxed);
  engine.PerformAnalyseSource(true);
}

void PellaryAutoEqSwitches::OnPerformAnalyseTarget(bool on) {
  if (!Changes(AnalyseTarget, on)) return;
  engine.captureRunning.store(!on, std::memory_order_relaxed);
  engine.PerformAnalyseTarget();
}

void PellaryAutoEqSwitches::OnPerformEqualize(bool on) {
  if (!Changes(PerformEqualize, on) || !on) return;
  engine.PerformEqualize(nullptr, false);
}
