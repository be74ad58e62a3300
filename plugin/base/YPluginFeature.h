#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

struct YStoreContext;
class YMIDIControllerFeature;
class YMIDIProcessorBase;
class YNoteControllerFeature;
class YParameter;
class YParameterBase;
class YParameterOwner;

// A feature that a plug-in owns and drives: an LFO, the arpeggiator, a MIDI or note controller, a
// tuner. The modulation layer implements them; the plug-in base only runs them.
class YPluginFeature {
 public:
  virtual ~YPluginFeature() = default;

  // Advances the feature by n samples on the audio thread.
  virtual void ProcessBlock(std::int32_t) {}
  // A block's start (audio thread): makes the values its proxy rows left waiting for its lock.
  virtual void TakeWaitingValues() {}
  // The periodic update on the GUI thread.
  virtual void ProcessUpdate() {}
  // Interface timer, editor open or not: makes what blocks would otherwise allocate.
  virtual void PrepareStorage() {}
  // An LFO's sub-block, which may read the inputs (null without an input bus).
  virtual void ProcessInputBlock(float** /*inputs*/, std::int32_t samples, std::int32_t /*channels*/) {
    ProcessBlock(samples);
  }
  // Switched on and not held off: the feature runs in the sub-blocks.
  virtual bool IsRunning() const { return false; }
  // The two passes of the feature's store: its settings, then its parameters.
  virtual void StoreSettings(const YStoreContext&) {}
  virtual void StoreParameters(const YStoreContext&) {}
  // Back to the defaults (a feature that a loaded tree does not contain).
  virtual void Reset() {}
  // Only the playing state cleared (notes held, positions), on every set-up.
  virtual void ResetPlayState() {}
  // Whether a save writes the feature at all (an LFO: some link of it is enabled).
  virtual bool HasStoredContent() const { return true; }
  // Every link deleted, under the feature's own lock; a load then gives it the links it holds.
  virtual void ClearLinks() {}
  // A new processing rate or block size.
  virtual void Setup(double, std::int32_t) {}
  // The MIDI processor that the plug-in attaches to its own, or null.
  virtual YMIDIProcessorBase* GetMIDIProcessor() { return nullptr; }
  // The arpeggiator passes its first step (audio thread): an LFO whose "ArpReset" switch is on
  // restarts at its trigger's phase.
  virtual void OnArpeggiatorReset() {}
  // A MIDI controller or a note controller answers with itself; the plug-in's MIDI input reads
  // them through these.
  virtual YMIDIControllerFeature* AsMIDIController() { return nullptr; }
  virtual YNoteControllerFeature* AsNoteController() { return nullptr; }
  // The arpeggiator's note routing: its note input while it is switched on (null otherwise), and
  // its channel (0, "Off": the plug-in's own note handling hears only the notes it plays).
  virtual YMIDIProcessorBase* GetRoutedNoteInput() { return nullptr; }
  virtual std::int32_t GetRoutedNoteChannel() const { return 0; }

  // The feature's own parameters, in the order they get host rows.
  virtual std::int32_t GetHostParameterCount() const { return 0; }
  virtual YParameter* GetHostParameter(std::int32_t) const { return nullptr; }
  // The group a row is named under; empty for the plug-in's own group of the feature.
  virtual YString GetHostParameterGroup(std::int32_t) const { return YString(); }
  // After the plug-in's host table was rebuilt: each target finds its row again by its name, under
  // the feature's own lock.
  virtual void ResolveTargets(YParameterOwner&) {}
  // A load stored the feature's settings (the host table is rebuilt next): the parameters they
  // ask for are made or dropped; true when the feature's rows changed (it marked the layout).
  virtual bool UpdateParameterObjects() { return false; }
  // Whether the parameter is the one in the row of a target of the feature.
  virtual bool TargetsParameter(const YParameterOwner&, const YParameterBase*) const { return false; }
};
