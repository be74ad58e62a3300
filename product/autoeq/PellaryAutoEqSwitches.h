#pragma once

#include <cstdint>

class YAutoEqEngine;

// The dynamic-EQ module's four host switches of the auto-EQ, as their queued value-change
// handlers run them on the GUI thread. A value equal to the one last acted on changes nothing, so
// a host resending a value is harmless; an analysis switch turned on starts a capture, turned off
// finishes it, whatever the engine was doing. Equalize runs without an owner window, so
// automation never opens a box.
class PellaryAutoEqSwitches {
 public:
  explicit PellaryAutoEqSwitches(YAutoEqEngine& engine) : engine(engine) {}

  void OnPerformAnalyseSource(bool on);
  void OnPerformAnalyseSourceFromSidechain(bool on);
  void OnPerformAnalyseTarget(bool on);
  // Acts only on the change to on.
  void OnPerformEqualize(bool on);

  enum Switch : std::int32_t { AnalyseSource, AnalyseSourceFromSidechain, AnalyseTarget, PerformEqualize };
  std::uint8_t lastValues[4] = {};

 private:
  // Stores the value; false when it is the one last acted on.
  bool Changes(Switch which, bool on);

  YAutoEqEngine& engine;
};
