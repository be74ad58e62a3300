#pragma once

#include <memory>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "foundation/threads/YLocker.h"

// Puts points made beforehand into the envelope under its exclusive lock, after the points it has
// or, with replace, in their place; then sorts and updates it (or, without tidy, only moves its
// stamp). The replaced points are freed after the lock was released: the lock is held only for
// moving pointers. GUI thread, the only writer of the points.
inline void PutPoints(YEnvelope& envelope, std::vector<std::unique_ptr<YControlPoint>>& fresh, bool replace, bool tidy) {
  std::vector<std::unique_ptr<YControlPoint>> old;
  old.reserve(replace ? std::size_t(envelope.GetCount()) : 0);
  {
    YLocker locker(envelope.Lock);
    if (replace) {
      for (YControlPoint* point : envelope.Points) old.emplace_back(point);
      envelope.Points.Clear(false);
    }
    envelope.Points.SetCapacity(envelope.GetCount() + std::int32_t(fresh.size()));
    for (auto& point : fresh) envelope.Points.Append(point.release());
    if (tidy) {
      envelope.SortPoints();
      envelope.Update();
    } else {
      envelope.BumpChangeStamp();
    }
  }
  fresh.clear();
}
