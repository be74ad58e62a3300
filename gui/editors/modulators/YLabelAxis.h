#pragma once

#include "analyzer/axes/YGraphAxis.h"
#include "foundation/text/YCaption.h"

// An axis of labels placed one by one. Callers hold the axis lock while they change it.
class YLabelAxis : public YGraphAxis {
 public:
  void ClearLabels() { ClearMarks(); }
  void AddLabel(double position, const YString& text) {
    AddMark(position, YCaptionRef(text, YCaption::kSingleLineCentred), 0);
  }
};
