#pragma once

#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "plugin/parameters/YSectionSwitchParameter.h"

class YParameterOwner;

// The base of the panels that let a modulator follow the host tempo: the switch that turns the
// synchronisation on, the rate the concrete panel derives from its own parameters, and the event
// it fires when its settings change. Several panels of one plug-in tell their parameters apart by
// the suffix.
class YSyncPanel : public YTrackedObject {
 public:
  struct Record : YEventRecord {
    YSyncPanel* panel = nullptr;
  };

  // Recomputes Rate from the panel's parameters.
  virtual void UpdateRate() = 0;
  // The offset, in cycles, added to the phase the host position gives.
  virtual double GetPhaseOffset() const = 0;

  // Sets up the section switch, off: named "Synchronization" (then a blank and the suffix when
  // there is one), keyed "sync" and the suffix, shown short as "Sync", with a value of its own.
  // Registered with owner when given.
  void CreateSyncParameter(YParameterOwner* owner);

  // Cycles per whole note; -1 until the panel has computed it.
  double Rate = -1.0;
  YSectionSwitchParameter Enabled;
  YString Suffix;
  YEventOf<Record> ChangedEvent;
};
