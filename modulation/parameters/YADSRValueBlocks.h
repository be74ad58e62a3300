#pragma once

#include "modulation/adsr/YADSR.h"
#include "modulation/parameters/YEnvelopeValueBlocks.h"

// The envelope parameter set's view of a YADSR: its Applied values are the live block, its Edited
// values the edited one, and its lock the lock under which it builds from Applied.
class YADSRValueBlocks final : public YEnvelopeValueBlocks {
 public:
  explicit YADSRValueBlocks(YADSR& adsr) : ADSR(adsr) {}

  double& GetLiveValue(std::int32_t index) override { return ADSR.Applied[index]; }
  double& GetEditedValue(std::int32_t index) override { return ADSR.Edited[index]; }
  void MarkChanged() override { ADSR.Changed.store(true, std::memory_order_relaxed); }
  YLockable* GetValueLock() const override { return ADSR.GetLock(); }

  YADSR& ADSR;
};
