#pragma once

#include "gui/controls/display/YDisplayElement.h"
#include "gui/editors/equalizer/YEqShapeSource.h"

// A response curve element: before drawing it lets its source take a snapshot, and it evaluates
// the response from that snapshot. The source (not owned) is the response view's sections or a
// module's own band filters.
class EqShapeGraph : public YDisplayElement {
 public:
  EqShapeGraph() { Flags |= kFollowsHorizontalView | kFollowsVerticalView; }

  // Takes the snapshot; a source error ends it, the last snapshot stays, and nothing leaves the
  // paint.
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  // The snapshot's level in dB at a decimal-log frequency; −200 dB without a source.
  double Evaluate(double log10Frequency) const;

  YEqShapeSource* Source = nullptr;

 protected:
  // False when the snapshot failed.
  bool Snapshot();
};
