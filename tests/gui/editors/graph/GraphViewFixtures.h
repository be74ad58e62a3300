#pragma once

#include "dsp/curves/YEnvelope.h"

// Five points over the default range: a rise, a smoothed peak, a curved fall, stairs and a locked
// end.
inline void AddFivePoints(YEnvelope& envelope) {
  envelope.AddPoint(0.0, 0.1);
  envelope.AddPoint(0.25, 0.7);
  envelope.AddPoint(0.5, 0.4, 0.6);
  envelope.AddPoint(0.75, 0.9);
  envelope.AddPoint(1.0, 0.2);
  envelope.GetPoint(1).SmoothX1 = envelope.GetPoint(1).SmoothX2 = 0.6;
  envelope.GetPoint(3).Type = 8;
  envelope.GetPoint(3).Curvature = 0.3;
  envelope.GetPoint(4).Flags |= YControlPoint::Locked;
  envelope.Update();
}
