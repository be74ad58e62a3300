#pragma once

#include <cstdint>
#include <vector>

class YParameter;
class YParameterOwner;
class YSignalGenerator;

// The parameters a modulator gives its signal generator's shape settings ("Shape", "Custom
// morph", "Step sequencer", "Smoothness"). The modulator-editor layer supplies the full set; this
// neutral one makes no optional parameter, so there is never anything to update or prune.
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
  // The parameters that get host rows, in their fixed order; the owner versions them from
  // VersionBase on and names them under its "Shape" group.
  virtual void AppendHostParameters(std::vector<YParameter*>&) {}
  // The modulator's block, on the audio thread: what automation left waiting for a lock the GUI
  // held. No allocation, no wait.
  virtual void ApplyPending() {}
  // The storage step: the changes a block could not post for the editors.
  virtual void PostWaitingChanges() {}

  // Host rows of the set are versioned from here on (raised to at least 5 by the owner).
  std::int32_t VersionBase = 0;
  std::uint8_t Flags = 0;
};
