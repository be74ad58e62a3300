#pragma once

#include <cstdint>

class YParameterOwner;
class YSignalGenerator;

// What a modulator asks of the parameters of its signal generator's shape settings ("Shape",
// "Custom morph", "Step sequencer", "Smoothness" and the optional set). Every modulator owns a
// YGeneratorParameterBuilder, which implements it.
class YLFOShapeParameters {
 public:
  YLFOShapeParameters() = default;
  YLFOShapeParameters(const YLFOShapeParameters&) = delete;
  YLFOShapeParameters& operator=(const YLFOShapeParameters&) = delete;
  virtual ~YLFOShapeParameters() = default;

  // Builds and binds the parameters for the generator; names start with prefix.
  virtual void Build(YParameterOwner&, YSignalGenerator&, const char* /*prefix*/) {}
  // Makes or drops the optional parameters; true when the set changed.
  virtual bool UpdateParameters() { return false; }
  // Drops the optional parameters the outermost plug-in does not modulate.
  virtual void PruneParameters(YParameterOwner&) {}
  // The modulator's block, on the audio thread: what automation left waiting for a lock the GUI
  // held. No allocation, no wait.
  virtual void ApplyPending() {}
  // The storage step: the changes a block could not post for the editors.
  virtual void PostWaitingChanges() {}

  // Host rows of the parameters are versioned from here on (raised to at least 5 by the owner).
  std::int32_t VersionBase = 0;
  std::uint8_t Flags = 0;
};
