#include "modulation/parameters/YEnvelopeValueBlocks.h"

#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"

void YEnvelopeValueBlocks::ApplyEditedValues() {
  {
    // The processing builds its curves from the live block under this lock: it never sees a
    // block half copied.
    YLocker locker(GetValueLock());
    for (std::int32_t k = 0; k < kValueCount; ++k) RelaxedStore(GetLiveValue(k), RelaxedLoad(GetEditedValue(k)));
  }
  MarkChanged();
}
